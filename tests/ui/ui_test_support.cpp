/*
 * Builds the surroundings in which the window tests run and drives the controls once the windows
 * are up. A temporary directory full of bitmaps becomes the process's current directory, and
 * recorders replace entries in the shared table returned by toolkit::PlatformSeams().
 * createWindows() puts both in place before it constructs a form, and destroyWindows() takes them
 * down in the opposite order. The current directory, that table and the Form1 and Form2 pointers
 * belong to the whole process, so two fixtures must not be alive at once.
 */
#include "ui_test_support.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include "geometry/solid_catalog.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

std::vector<TLayoutRow> Form1Layout() {
  QFile file(QStringLiteral(QELVARO_FORM1_LAYOUT));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) qFatal("cannot read %s", QELVARO_FORM1_LAYOUT);
  std::vector<TLayoutRow> rows;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
    // Only the field count is checked: toInt() turns a field that is no number into 0.
    if (fields.size() != 6) qFatal("malformed layout row: %s", qPrintable(line));
    rows.push_back({fields[0], fields[1],
                    QRect(fields[2].toInt(), fields[3].toInt(), fields[4].toInt(),
                          fields[5].toInt())});
  }
  return rows;
}

QByteArray BitmapBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 30));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

// previous_ is read in the initialiser list, before setCurrent() changes the answer. The widths
// follow the solid's Kind: kind 3 gets a bitmap 23 pixels wide and 10 high.
TDiagramDirectory::TDiagramDirectory() : previous_(QDir::currentPath()) {
  for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All()) {
    writeFile(QString::fromStdString(solid.DiagramFile),
              BitmapBytes(diagramWidthOf(solid.Kind), 10));
  }
  QDir::setCurrent(directory_.path());
}

TDiagramDirectory::~TDiagramDirectory() {
  // This runs before the members are destroyed, so the process has left the temporary directory by
  // the time directory_ deletes it.
  QDir::setCurrent(previous_);
}

void TDiagramDirectory::writeFile(const QString& name, const QByteArray& bytes) const {
  QFile file(directory_.filePath(name));
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(bytes);
}

void TDiagramDirectory::copyFilesFrom(const QString& folder) const {
  const QDir source(folder);
  // Subfolders are not entered, and files that exist only in the temporary directory stay.
  for (const QString& name : source.entryList(QDir::Files)) {
    QFile file(source.filePath(name));
    file.open(QIODevice::ReadOnly);
    writeFile(name, file.readAll());
  }
}

void TDiagramDirectory::removeFile(const QString& name) const {
  QFile::remove(directory_.filePath(name));
}

bool TDiagramDirectory::makeFifo(const QString& name) const {
  // mkfifo() fails when the name is taken, so the old file goes first; it is gone even when the
  // result is false.
  removeFile(name);
#ifdef Q_OS_UNIX
  return mkfifo(QFile::encodeName(directory_.filePath(name)).constData(), 0600) == 0;
#else
  return false;
#endif
}

bool TDiagramDirectory::makeLink(const QString& name, const QString& target) const {
  removeFile(name);
  return QFile::link(target, directory_.filePath(name));
}

bool TDiagramDirectory::writeSparseFile(const QString& name, const QByteArray& head,
                                        qint64 size) const {
#ifdef Q_OS_UNIX
  // The head has to be written first, because writeFile() truncates and would undo the resize.
  writeFile(name, head);
  return QFile::resize(directory_.filePath(name), size);  // extending leaves a hole
#else
  return false;  // elsewhere the file might take its whole size on disk
#endif
}

TMessageBoxRecorder::TMessageBoxRecorder() {
  // The lambda holds `this`, so the recorder must stay at its address while installed. Both
  // vectors grow together: entry i of each belongs to the same box, and the focus entry is null
  // when nothing had the focus.
  toolkit::PlatformSeams().ShowMessageBox = [this](const toolkit::TMessageBoxRequest& request) {
    boxes_.push_back(request);
    focusAtBox_.push_back(QApplication::focusWidget());
  };
}

TMessageBoxRecorder::~TMessageBoxRecorder() {
  toolkit::PlatformSeams().ShowMessageBox = toolkit::RealPlatformSeams().ShowMessageBox;
}

void PickItem(QComboBox* comboBox, const QString& text) {
  const int index = comboBox->findText(text);
  comboBox->setCurrentIndex(index);
  // setCurrentIndex() does not emit activated(), which Qt keeps for the user's own choice, so it
  // is sent by hand. A text that is not in the list gives index -1 for both calls.
  emit comboBox->activated(index);
}

TDesktopRecorder::TDesktopRecorder() : now_(QDateTime::currentDateTime()) {
  toolkit::TPlatformSeams& seams = toolkit::PlatformSeams();
  seams.Beep = [this] { ++beeps_; };
  seams.OpenUrl = [this](const QUrl& url) { openedUrls_.push_back(url); };
  seams.CurrentDateTime = [this] { return now_; };
}

TDesktopRecorder::~TDesktopRecorder() {
  // Only the three entries taken over are put back, so a message box recorder that is still
  // installed keeps working.
  const toolkit::TPlatformSeams real = toolkit::RealPlatformSeams();
  toolkit::TPlatformSeams& seams = toolkit::PlatformSeams();
  seams.Beep = real.Beep;
  seams.OpenUrl = real.OpenUrl;
  seams.CurrentDateTime = real.CurrentDateTime;
}

void TWindowTest::createWindows(TAboutWindow about) {
  directory_ = std::make_unique<TDiagramDirectory>();
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  // A recorder the test made beforehand is kept, along with the time set on it.
  if (!desktop_) desktop_ = std::make_unique<TDesktopRecorder>();
  form_ = std::make_unique<TForm1>();
  Form1 = form_.get();
  if (about == TAboutWindow::With) {
    about_ = std::make_unique<TForm2>();  // places itself beside Form1, so it comes second
    Form2 = about_.get();
  }
}

bool TWindowTest::openMainWindow(TAboutWindow about) {
  createWindows(about);
  form_->show();
  return QTest::qWaitForWindowActive(form_.get());
}

void TWindowTest::destroyWindows() {
  // The globals are cleared before the forms they point to are deleted. The recorders and the
  // directory outlast the forms, so whatever a form does while closing is still caught. Resetting
  // an empty pointer does nothing, so a partly built fixture can be taken down too.
  Form2 = nullptr;
  Form1 = nullptr;
  about_.reset();
  form_.reset();
  desktop_.reset();
  boxes_.reset();
  directory_.reset();
}

QLineEdit* TWindowTest::edit(int slot) const {
  return Child<QLineEdit>(form_.get(), qPrintable(QStringLiteral("Edit%1").arg(slot)));
}

toolkit::TLineMemo* TWindowTest::memo3() const {
  return Child<toolkit::TLineMemo>(form_.get(), "Memo3");
}

void MovePointer(QWidget* over, QPoint position) {
  // On the offscreen platform, placing the cursor sends the move to the window under it.
  QTest::mouseMove(over, position);
}

void Tick(QObject* timer) {
  auto* qtimer = qobject_cast<QTimer*>(timer);
  // QTimer emits timeout() only for an event carrying its own id. sendEvent() delivers at once, so
  // directly connected slots have run when Tick() returns.
  QTimerEvent event(qtimer->timerId());
  QCoreApplication::sendEvent(qtimer, &event);
}

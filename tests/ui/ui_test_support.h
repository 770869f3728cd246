// Shared fixtures of the window tests: a working directory holding diagram files, recorders for
// message boxes and the other desktop services, and ways to drive the windows by their
// controls' names.
#pragma once

#include <QByteArray>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <vector>

#include "ui/main_window/about_window.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/line_memo.h"
#include "ui/toolkit/platform_seams.h"

// A fresh temporary working directory with one small valid bitmap per solid; each diagram's
// width is 20 plus the solid's index, so a test can tell which one is shown.
class TDiagramDirectory {
 public:
  TDiagramDirectory();
  ~TDiagramDirectory();
  TDiagramDirectory(const TDiagramDirectory&) = delete;
  TDiagramDirectory& operator=(const TDiagramDirectory&) = delete;

  void writeFile(const QString& name, const QByteArray& bytes) const;
  void removeFile(const QString& name) const;
  // Files that are no plain diagram: `name` becomes a FIFO, a symbolic link to `target`, or a
  // sparse file of `size` bytes that begins with `head` (the rest a hole, taking no disk
  // space). Each replaces what was there; false where the system cannot make it.
  bool makeFifo(const QString& name) const;
  bool makeLink(const QString& name, const QString& target) const;
  bool writeSparseFile(const QString& name, const QByteArray& head, qint64 size) const;
  // Overwrites the diagrams with every file of `folder` (the program's own data folder).
  void copyFilesFrom(const QString& folder) const;
  QString path() const { return directory_.path(); }
  static int diagramWidthOf(int solidIndex) { return 20 + solidIndex; }

 private:
  QTemporaryDir directory_;
  QString previous_;
};

// Records message boxes instead of showing them, for as long as it lives.
class TMessageBoxRecorder {
 public:
  TMessageBoxRecorder();
  ~TMessageBoxRecorder();
  TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
  TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;

  const std::vector<toolkit::TMessageBoxRequest>& boxes() const { return boxes_; }
  // Where the focus was when each box was requested.
  const std::vector<QWidget*>& focusAtBox() const { return focusAtBox_; }

 private:
  std::vector<toolkit::TMessageBoxRequest> boxes_;
  std::vector<QWidget*> focusAtBox_;
};

// Counts beeps, records the addresses handed to the desktop and stops the clock at a set time,
// for as long as it lives.
class TDesktopRecorder {
 public:
  TDesktopRecorder();
  ~TDesktopRecorder();
  TDesktopRecorder(const TDesktopRecorder&) = delete;
  TDesktopRecorder& operator=(const TDesktopRecorder&) = delete;

  int beeps() const { return beeps_; }
  const std::vector<QUrl>& openedUrls() const { return openedUrls_; }
  void setNow(const QDateTime& now) { now_ = now; }
  void reset() {
    beeps_ = 0;
    openedUrls_.clear();
  }

 private:
  int beeps_ = 0;
  std::vector<QUrl> openedUrls_;
  QDateTime now_;
};

// One row of form1_layout.txt: a control's place inside its container, or the window's frame
// corner on the screen with its client area's size.
struct TLayoutRow {
  QString Name;
  QString Container;
  QRect Geometry;
};

// Every row of form1_layout.txt, the window's first.
std::vector<TLayoutRow> Form1Layout();

// The shared set-up of the window tests: a fresh diagram folder, message boxes and desktop
// services recorded, the main window and, where a test needs it, the About window, with Form1
// and Form2 pointing at them as at start-up. A test class derives from it, calls
// createWindows() in init() and destroyWindows() in cleanup(), and shows what it needs shown;
// most show the main window at once, with QVERIFY(openMainWindow()). A test that wants the
// clock stopped before the windows exist makes desktop_ itself first.
class TWindowTest : public QObject {
 protected:
  enum class TAboutWindow { Without, With };
  void createWindows(TAboutWindow about = TAboutWindow::Without);
  // createWindows(), then the main window shown; false when it did not become active.
  bool openMainWindow(TAboutWindow about = TAboutWindow::Without);
  void destroyWindows();

  // The main window's slot edit Edit1..Edit8, and its result panel.
  QLineEdit* edit(int slot) const;
  toolkit::TLineMemo* memo3() const;

  std::unique_ptr<TDiagramDirectory> directory_;
  std::unique_ptr<TMessageBoxRecorder> boxes_;
  std::unique_ptr<TDesktopRecorder> desktop_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TForm2> about_;
};

// A valid 24-bit bitmap file of the given size.
QByteArray BitmapBytes(int width, int height);

template <typename Control>
Control* Child(const QWidget* window, const char* name) {
  return window->findChild<Control*>(QString::fromLatin1(name));
}

// Moves the pointer the way the desktop does: a move event reaches the window at that point and
// travels to the control under it (and, where that one does not track the pointer, to its
// containers).
void MovePointer(QWidget* over, QPoint position);

// Lets one tick of the timer through now, as if its period had passed.
void Tick(QObject* timer);

// Picks an item the way the user does: the combo box's current item changes and the
// activation signal fires.
void PickItem(QComboBox* comboBox, const QString& text);

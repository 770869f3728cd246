#include "ui/list/list_file_access.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QSaveFile>
#include <QWidget>

#include "takeoff/list_file.h"

int& ListProgressDelayMs() {
  static int delay = 400;
  return delay;
}

TListReadResult ReadListWithProgress(QWidget* owner, const QString& path) {
  TListReadResult result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.Error = QStringLiteral("文件不能读取：%1").arg(file.errorString());
    return result;
  }
  if (static_cast<quint64>(file.size()) > takeoff::kMaxFileBytes) {
    result.Error = QStringLiteral("文件太大（%1 字节），不是工程量清单").arg(file.size());
    return result;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    result.Error = QStringLiteral("文件不能读取：%1").arg(file.errorString());
    return result;
  }

  QProgressDialog progress(QStringLiteral("正在打开工程量清单…"), QStringLiteral("取消"), 0, 1000,
                           owner);
  progress.setObjectName(QStringLiteral("ListProgressDialog"));
  progress.setWindowTitle(QStringLiteral("工程量清单"));
  progress.setAccessibleName(QStringLiteral("打开进度"));
  // Nothing else may change the list while it is being replaced.
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(ListProgressDelayMs());
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  progress.setValue(0);
  QElapsedTimer sinceEvents;
  sinceEvents.start();
  // The dialog's setValue lets events through while it is modal, so 取消 is heard.
  const takeoff::TReadOutcome outcome = takeoff::ParseListFile(
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
      [&progress, &sinceEvents](std::uint64_t done, std::uint64_t total) {
        // Events every few milliseconds: often enough for 取消, rarely enough to cost nothing.
        if (sinceEvents.elapsed() < 15) return true;
        sinceEvents.restart();
        if (total > 0) progress.setValue(static_cast<int>(done * 1000 / total));
        QApplication::processEvents();
        return !progress.wasCanceled();
      });
  if (outcome.Cancelled) {
    result.Cancelled = true;
    return result;
  }
  if (!outcome.Succeeded()) {
    result.Error = QString::fromStdString(outcome.Error);
    return result;
  }
  result.List = std::move(*outcome.List);
  return result;
}

bool SaveListFile(QWidget*, const QString& path, const takeoff::TQuantityList& list,
                  QString& error) {
  const std::string text = takeoff::ListFileText(list);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  if (file.write(text.data(), static_cast<qint64>(text.size())) !=
      static_cast<qint64>(text.size())) {
    error = file.errorString();
    file.cancelWriting();  // the temporary file goes with `file`
    return false;
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

#include "ui/list/list_file_access.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QWidget>
#include <cerrno>

#include "takeoff/list_file.h"
#include "takeoff/system_reason.h"

namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Why the file could not be read: the system's reason in Chinese.
QString ReadFailure(int error) {
  return QStringLiteral("文件不能读取：%1")
      .arg(FromUtf8(takeoff::SystemErrorReason(error != 0 ? error : EIO)));
}

}  // namespace

int& ListProgressDelayMs() {
  static int delay = 400;
  return delay;
}

QByteArray ListFileFingerprint(const QByteArray& bytes) {
  return QByteArray::number(bytes.size()) + ':' +
         QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray ListFileFingerprintOf(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > static_cast<qint64>(takeoff::kMaxFileBytes)) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  return QByteArray::number(file.size()) + ':' + hash.result().toHex();
}

TListReadResult ReadListWithProgress(QWidget* owner, const QString& path) {
  TListReadResult result;
  // A pipe or a device is refused before it is opened: opening a pipe without a writer waits
  // for one, and a device such as /dev/zero never ends.
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) {
    result.Error =
        info.isDir() ? QStringLiteral("这是一个文件夹，不是工程量清单文件")
                     : QStringLiteral("这不是普通文件（可能是设备或管道），不能作为工程量清单打开");
    return result;
  }
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    result.Error = ReadFailure(errno);
    return result;
  }
  if (static_cast<quint64>(file.size()) > takeoff::kMaxFileBytes) {
    result.Error = QStringLiteral("文件太大（%1 字节），不是工程量清单").arg(file.size());
    return result;
  }
  // Never more than the limit, even from a file that grows while it is read.
  errno = 0;
  const QByteArray bytes = file.read(static_cast<qint64>(takeoff::kMaxFileBytes) + 1);
  if (file.error() != QFileDevice::NoError) {
    result.Error = ReadFailure(errno);
    return result;
  }
  if (static_cast<quint64>(bytes.size()) > takeoff::kMaxFileBytes) {
    result.Error = QStringLiteral("文件超过 %1 MiB，不是工程量清单")
                       .arg(takeoff::kMaxFileBytes / (1024 * 1024));
    return result;
  }
  result.Fingerprint = ListFileFingerprint(bytes);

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
  takeoff::TReadOutcome outcome = takeoff::ParseListFile(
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
    result.Error = FromUtf8(outcome.Error);
    result.Truncated = outcome.Truncated;
    result.Partial = std::move(outcome.Partial);
    return result;
  }
  result.List = std::move(*outcome.List);
  result.Note = FromUtf8(outcome.Note);
  return result;
}

bool SaveListFile(QWidget*, const QString& path, const takeoff::TQuantityList& list, QString& error,
                  QByteArray& fingerprint) {
  const takeoff::TExportOutcome outcome =
      takeoff::SaveListFileAs(list, std::filesystem::path(path.toStdU16String()));
  if (!outcome.Succeeded()) {
    error = FromUtf8(outcome.Error);
    return false;
  }
  // The file now holds exactly what the list writes.
  fingerprint = ListFileFingerprint(QByteArray::fromStdString(takeoff::ListFileText(list)));
  return true;
}

#include "ui/list/list_recovery.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <functional>

namespace {

QString LockPathOf(const QString& copyPath) {
  return copyPath + QStringLiteral(".lock");
}
QString ListFilePathOf(const QString& copyPath) {
  return copyPath + QStringLiteral(".file");
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString& error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    error = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

}  // namespace

QString& TListRecovery::FolderOverride() {
  static QString folder;
  return folder;
}

QString TListRecovery::Folder() {
  if (!FolderOverride().isEmpty()) {
    QDir().mkpath(FolderOverride());
    return FolderOverride();
  }
  QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (base.isEmpty()) base = QDir::home().filePath(QStringLiteral(".qelvaro"));
  const QString folder = QDir(base).filePath(QStringLiteral("recovery"));
  QDir().mkpath(folder);
  return folder;
}

TListRecovery::TListRecovery() {
  // The process id and the time keep two sessions, and two lists of one session, apart.
  static int serial = 0;
  const QString name = QStringLiteral("list-%1-%2-%3.qlist")
                           .arg(QDateTime::currentMSecsSinceEpoch())
                           .arg(QCoreApplication::applicationPid())
                           .arg(++serial);
  path_ = QDir(Folder()).filePath(name);
  lock_ = std::make_unique<QLockFile>(LockPathOf(path_));
  lock_->setStaleLockTime(0);  // a running session's lock never goes stale by age
  lock_->tryLock(0);
}

TListRecovery::~TListRecovery() = default;

bool TListRecovery::write(const QByteArray& bytes, const QString& listFile, QString& error) {
  if (!WriteWhole(ListFilePathOf(path_), listFile.toUtf8(), error)) return false;
  return WriteWhole(path_, bytes, error);
}

void TListRecovery::remove() {
  QFile::remove(path_);
  QFile::remove(ListFilePathOf(path_));
}

namespace {

// The folder's files whose names `wanted` takes, in the folder's order `sort`. Names are
// compared here rather than through QDir's name filters ("*.lock"), which build a regular
// expression each: the scan comes just after the main window shows, and the expression library
// would add half a megabyte to the program's resident memory for these two patterns alone.
// Compared as those filters compare, ignoring case.
QFileInfoList FilesNamed(const QDir& folder, const std::function<bool(const QString&)>& wanted,
                         QDir::SortFlags sort = QDir::NoSort) {
  QFileInfoList files = folder.entryInfoList(QDir::Files, sort);
  files.removeIf([&](const QFileInfo& file) { return !wanted(file.fileName()); });
  return files;
}

}  // namespace

std::vector<TListRecovery::TOrphan> TListRecovery::Orphans() {
  QDir folder(Folder());
  std::vector<TOrphan> orphans;
  // Locks without their copy (a killed session whose list never changed) and claims on list
  // files: a lock that can be taken is stale, and unlocking removes it.
  const auto isLock = [](const QString& name) {
    return name.endsWith(QStringLiteral(".lock"), Qt::CaseInsensitive);
  };
  for (const QFileInfo& lockFile : FilesNamed(folder, isLock)) {
    const QString path = lockFile.filePath();
    const bool copyLock = path.endsWith(QStringLiteral(".qlist.lock"));
    if (copyLock && QFileInfo::exists(path.chopped(5))) continue;  // offered below
    QLockFile lock(path);
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) lock.unlock();
  }
  // list-*.qlist
  const auto isCopy = [](const QString& name) {
    return name.size() >= 11 && name.startsWith(QStringLiteral("list-"), Qt::CaseInsensitive) &&
           name.endsWith(QStringLiteral(".qlist"), Qt::CaseInsensitive);
  };
  const QFileInfoList copies = FilesNamed(folder, isCopy, QDir::Time);
  for (const QFileInfo& copy : copies) {
    // A lock that can be taken belongs to nobody: its session is gone.
    QLockFile lock(LockPathOf(copy.filePath()));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) continue;
    lock.unlock();
    QFile listFile(ListFilePathOf(copy.filePath()));
    QString listFilePath;
    if (listFile.open(QIODevice::ReadOnly)) listFilePath = QString::fromUtf8(listFile.readAll());
    orphans.push_back({copy.filePath(), listFilePath});
  }
  return orphans;
}

void TListRecovery::Discard(const QString& copyPath) {
  QFile::remove(copyPath);
  QFile::remove(ListFilePathOf(copyPath));
  QFile::remove(LockPathOf(copyPath));
}

TListFileClaim::TListFileClaim() = default;
TListFileClaim::~TListFileClaim() = default;

bool TListFileClaim::claim(const QString& path) {
  release();
  if (path.isEmpty()) return true;
  const QByteArray key = QCryptographicHash::hash(QFileInfo(path).absoluteFilePath().toUtf8(),
                                                  QCryptographicHash::Sha1)
                             .toHex();
  auto lock = std::make_unique<QLockFile>(
      QDir(TListRecovery::Folder())
          .filePath(QStringLiteral("open-%1.lock").arg(QString::fromLatin1(key))));
  lock->setStaleLockTime(0);  // held as long as the session runs, however long
  if (!lock->tryLock(0)) return false;
  lock_ = std::move(lock);
  path_ = path;
  return true;
}

void TListFileClaim::release() {
  lock_.reset();  // unlocks and removes the lock
  path_.clear();
}

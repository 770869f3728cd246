// The list window's recovery copy: the list as it stands, written a few seconds after each
// change, so that a crash or a killed program loses at most those seconds. Each session writes
// its own copy and holds a lock beside it while it runs; a copy whose lock nobody holds was
// left by a session that ended without closing the list, and is offered at the next start.
#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

class TListRecovery {
 public:
  TListRecovery();
  ~TListRecovery();
  TListRecovery(const TListRecovery&) = delete;
  TListRecovery& operator=(const TListRecovery&) = delete;

  QString path() const { return path_; }
  // Replaces the copy with `bytes` and remembers which file the list belongs to (may be empty).
  // The old copy stays as it was when writing fails; `error` then says why.
  bool write(const QByteArray& bytes, const QString& listFile, QString& error);
  // Removes this session's copy (the list was saved, or closed without wanting it kept).
  void remove();

  // The folder of the copies, made when missing: the application's data folder unless tests
  // name another in FolderOverride.
  static QString Folder();
  static QString& FolderOverride();

  struct TOrphan {
    QString Path;      // the copy
    QString ListFile;  // the file the list belonged to, or empty for an unsaved list
  };
  // Copies left by sessions that are no longer running, newest first. Taking one claims it: its
  // lock is held until Discard or until this session's own copy replaces it.
  // Also removes the locks that killed sessions left behind without a copy.
  static std::vector<TOrphan> Orphans();
  static void Discard(const QString& copyPath);

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
};

// A window's claim on the list file it has open, so that a second Qelvaro opening the same file
// can say so: a lock in the recovery folder named after the file's absolute path, held while
// the window has the file. A session that ends, however it ends, lets go of its claims.
class TListFileClaim {
 public:
  TListFileClaim();
  ~TListFileClaim();
  // Lets go of the old file and claims `path` (nothing for an empty path). False when another
  // running session holds `path`; this one then holds nothing.
  bool claim(const QString& path);
  void release();
  // The path claimed, or empty.
  const QString& path() const { return path_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  QString path_;
};

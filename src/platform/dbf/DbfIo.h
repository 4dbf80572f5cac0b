// File I/O of the dBASE layer: whole reads and writes that name the file in
// their errors, sibling files (.DBT, .MDX) found without regard to case, the
// advisory locks of writers, and the replacement of a table and its memo file
// as one step. Internal to platform/dbf.
//
// Replacing a table (create over an existing one, empty, rebuild, copy):
//   1. the new .DBF and memo file are written whole under temporary names
//      (".NAME.DBF.tmp<pid>-<n>") and synced;
//   2. a marker ".NAME.DBF.replace" is written (under a temporary name, synced,
//      renamed into place, the folder synced): it names the new files, the old
//      memo files and the names the old files are put aside under. From here
//      on the replacement is completed at the next open, whatever happens;
//   3. the old .DBF and memo files are renamed aside, the new memo file and
//      then the new .DBF renamed into place, the folder synced;
//   4. the files put aside, a stale .MDX and the marker are removed.
// Without an old table or memo file the marker is left out: the new memo file
// and then the new .DBF are renamed into place and the folder synced.
// A crash before step 2 leaves the old table whole and temporary files that
// the next open removes; a crash after it leaves the new table whole once the
// next open (in this or another process) has run step 3 and 4 again. Other
// programs in between see the old table or none, never an old .DBF beside a
// new memo file. The writer holds a lock on the marker while it works, so a
// second process waits instead of completing a replacement that is running.
// New memo files get the lower-case extension ".dbt" (other programs look for
// that one first); an existing one is found in any letter case.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/dbf/DbfFile.h"

namespace dbf::detail {

// DbfError "Tabelle „path“: what".
[[noreturn]] void fail(const QString& path, const QString& what);
// ... "Die Datei ist beschädigt (what)."
[[noreturn]] void corrupt(const QString& path, const QString& what);
// The I/O error `err` (an errno value) of `file`.
[[noreturn]] void ioFail(const QString& file, int err);

// Opens `file` for reading and writing, or for reading only (readOnly set)
// where writing is not allowed; -1 with errno set when it cannot be opened.
int openFd(const QString& file, bool& readOnly);
// Reads exactly n bytes at off; false at end of file.
bool preadFull(int fd, char* buf, qint64 n, qint64 off, const QString& file);
void pwriteFull(int fd, const char* buf, qint64 n, qint64 off, const QString& file);
qint64 fileSize(int fd, const QString& file);
void syncFile(int fd, const QString& file);
void truncateFile(int fd, qint64 size, const QString& file);
void syncFolder(const QString& folder);

// Sibling file with another extension: an existing one in any letter case,
// otherwise the extension in the letter case of the table's own.
QString siblingPath(const QString& dbfPath, const char* upperExt);
// The name a new memo file of the table gets: the table's base name, ".dbt".
QString newMemoPath(const QString& dbfPath);

void removeFile(const QString& path);  // quietly; a missing file is fine
void renameOver(const QString& from, const QString& to);

// The test hook of DbfFile.h at a named step.
void runHook(const char* step);

// Whole-file advisory locks on an open file (open-file-description locks;
// POSIX locks of other programs respect them). lockFile waits while another
// process holds a conflicting lock, at most some seconds, then raises a
// DbfError saying that another program is changing the table.
void lockFile(int fd, bool exclusive, const QString& path);
void unlockFile(int fd);

// A file being written from the start, buffered; the temporary files of
// create, empty, rebuild and copy.
class OutFile {
 public:
  explicit OutFile(const QString& path);
  ~OutFile();
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  void write(const char* p, qint64 n);
  void write(const QByteArray& b) { write(b.constData(), b.size()); }
  // Appends the whole file `from`.
  void copyFrom(const QString& from);
  // Overwrites bytes already written.
  void patch(qint64 off, const char* p, qint64 n);
  void flush();
  // Durable before it is renamed into place.
  void finish();

 private:
  static constexpr qint64 kBuffer = 1 << 16;
  QString path_;
  int fd_ = -1;
  qint64 pos_ = 0;
  QByteArray buf_;
};

// Temporary files beside their targets, removed unless committed.
class TempFiles {
 public:
  TempFiles() = default;
  ~TempFiles();
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;

  // A new temporary name beside `target`.
  QString add(const QString& target);
  void committed(const QString& name);

 private:
  std::vector<QString> names_;
};

// Puts the written and synced files `newDbf` (and `newMemo`, empty when the
// new table has no memo fields) in place of the table `dbfPath` and its memo
// file, as described above. The temporary files are committed in `temps`.
void replaceTable(const QString& dbfPath, const QString& newDbf, const QString& newMemo, TempFiles& temps);
// Completes a replacement of `dbfPath` that a crash interrupted and removes
// the temporary files a crash left; waits while another process is replacing
// the table. Cheap when there is nothing to do.
void recoverTable(const QString& dbfPath);

// Damage that reading works around: noted once per file and kind, kept for
// DbfFile::damage and passed to the handler.
void noteDamage(const QString& path, const char* kind, const QString& message);
QStringList damageOf(const QString& path);
std::function<void(const QString&)>& damageHandler();

}  // namespace dbf::detail

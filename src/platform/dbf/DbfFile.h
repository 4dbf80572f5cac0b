// dBASE table files: the .DBF table, its .DBT memo/BLOB file and the tag count
// of a production .MDX index.
//
// One DbfFile object exists per file (by canonical path) while anybody holds
// it; every cursor of the dataset layer and the SQL module share it, so a write
// through one is seen by all at their next read. Every change is written
// through to the files before the call returns.
//
// Formats, each next to the code that reads and writes it:
//   DbfHeader.h   the .DBF header, field descriptors and records, the limits
//   DbfMemo.h     the .DBT memo file (dBASE III and IV)
//   FieldCodec.h  the stored form of each field type, and the one conversion
//                 of values between kinds and text
//   DbfIo.h       file I/O, locks, and replacing a table with its memo file
//
// Limits: see DbfHeader.h; create() and rebuild() refuse to pass them with a
// DbfError that names the limit.
//
// Writing: a table without M/B/G fields is a plain 0x03 file that any program
// reads; with them it is 0x8B and its .DBT has the dBASE IV layout. The
// code-page byte says Windows 1252 and texts are stored in it. MDX files are
// never written: the first write to a table whose production-index flag is
// set clears the flag, so no program trusts a stale index.
//
// Replacing a table (create over an existing one, empty, rebuild, copy)
// writes the new .DBF and memo file under temporary names and puts both in
// place as one step that a crash cannot split: the next open completes an
// interrupted replacement and removes the temporary files of a crash
// (DbfIo.h). New memo files get the extension ".dbt" in lower case.
//
// Changes are safe against failures and other processes:
//   - every change holds an advisory lock on the .DBF while it writes and
//     first reads the header and the memo file's size anew, so two programs
//     appending to one table lose no row; a lock that does not come free
//     within some seconds refuses the change with a DbfError;
//   - a change that fails part way (a full disk) puts back what was there:
//     no torn record, the end byte restored, the memo file as it was;
//   - begin() ... commit() or rollback() groups changes (an SQL statement):
//     the lock is held throughout and rollback() undoes them all.
// A table that another process wrote anew (a replacement) is noticed at the
// next open and at the next change; that change is refused, as what it
// meant to change is gone.
//
// Reading a corrupt or truncated file gives a DbfError, never a read out of
// bounds. Two kinds of damage are read around instead (damage()): a header
// that counts one record more than the file holds (the whole records are
// read; the next change writes the right count), and a dBASE III memo file
// whose end marks are missing.
//
// Not thread-safe: the program uses a table from one thread at a time.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rt/CodePage.h"
#include "platform/rt/Errors.h"

namespace dbf {

// Limits, see DbfHeader.h.
constexpr int kMaxFieldName = 10;
constexpr int kMaxCharLength = 254;
constexpr int kMaxNumLength = 20;
constexpr int kMaxFields = 1024;
constexpr int kMaxRecordLength = 32767;
constexpr int kMemoBlockSize = 512;

struct FieldDef {
  QString name;   // upper case once in a file
  char type = 'C';  // 'C','N','F','D','L','M','B','G'
  int length = 0;
  int decimals = 0;

  friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

// A database error: German text that names the file (and the field).
class DbfError : public rt::Error {
  using rt::Error::Error;
};

class DbfFile {
 public:
  // Opens an existing table. A name without extension means ".DBF"; the file
  // is found without regard to case. The shared object of that path is
  // returned when one is open already. DbfError when missing or corrupt.
  static std::shared_ptr<DbfFile> open(const QString& path);
  // Creates a new empty table with exactly the name given (".DBF" added when
  // there is no extension), replacing an existing one and its memo file
  // atomically. Objects still holding the old table see the new one.
  static std::shared_ptr<DbfFile> create(const QString& path, const QList<FieldDef>& fields);
  // Removes the .DBF with its .DBT and .MDX. DbfError when it does not exist.
  static void drop(const QString& path);
  static bool exists(const QString& path);
  // Copies a table with its memo file to a new name (replacing `to`); the
  // copy is made under a temporary name and renamed into place. The production
  // index flag is not copied (the .MDX is not).
  static void copy(const QString& from, const QString& to);
  // ".DBF" added when the name has no extension, case resolved against the
  // disk, made absolute and canonical (for files that do not exist yet:
  // absolute and cleaned).
  static QString normalizePath(const QString& path);
  // Checks a field list against the limits; returns it with names upper case
  // and the fixed lengths filled in. DbfError naming the limit.
  static QList<FieldDef> checkedFields(const QList<FieldDef>& fields, const QString& path);

  ~DbfFile();
  DbfFile(const DbfFile&) = delete;
  DbfFile& operator=(const DbfFile&) = delete;

  QString path() const;
  QString memoPath() const;  // empty when the table has no memo file
  const QList<FieldDef>& fields() const;
  int fieldIndex(const QString& name) const;  // ASCII case-insensitive, -1 when missing
  int recordCount() const;                    // deleted records included
  int recordLength() const;
  rt::CodePage codePage() const;
  quint8 version() const;

  bool isDeleted(int rec) const;  // rec is 0-based; DbfError when out of range
  // C: QString, trailing blanks trimmed; N/F: double, null when blank;
  // D: QDate, null when blank; L: bool, null when blank or '?';
  // M: QString (CR LF as stored); B, G: QByteArray; M, B and G are null
  // when the field points at no memo (an empty text or BLOB is stored so).
  QVariant value(int rec, int field) const;
  // codec::displayText of value(rec, field), a C field's text read straight
  // from the record.
  QString text(int rec, int field) const;
  // The stored bytes of a plain (not memo) field, its length of them; null
  // for a memo field. They stay valid until the next read of this file.
  const char* fieldBytes(int rec, int field) const;
  QList<QVariant> record(int rec) const;
  // With `on`, records read out of file order are kept (in runs of about
  // 4 KiB, at most 1 MiB) for further reads, until a change or until it is
  // turned off: for the lookups of one statement. Off, the default, every
  // such read sees what other processes wrote; turning it off also drops
  // what was read ahead, so the next statement reads the file anew.
  void keepLookups(bool on);
  // The numbers of the records not marked deleted, in order.
  std::vector<int> liveRecords() const;

  // Write through: memo blocks first, then the record, then the header's
  // record count. A null QVariant writes an empty field. Values are converted
  // to the field's kind (a number from text, text from a number, ...); a text
  // longer than a C field is cut to its length; a value that cannot be
  // converted, or a number too wide for its field, raises DbfError naming
  // the field. Fewer values than fields leave the rest empty.
  int append(const QList<QVariant>& values);  // returns the new record number
  void update(int rec, const QList<QVariant>& values);
  void setValue(int rec, int field, const QVariant& value);
  void setDeleted(int rec, bool deleted);
  // All records (and memos) gone: a new empty file is renamed over the old.
  void empty();

  // A group of changes that stands or falls together. Nested calls count;
  // the outermost commit() keeps the changes, the outermost rollback() writes
  // back what was there at begin() (false when that failed somewhere).
  void begin();
  void commit();
  bool rollback();
  // New structure; rows, deleted flags and memos kept by column name (ASCII
  // case-insensitive), values converted where possible and left empty where
  // not. Built under a temporary name and renamed over the old files.
  void rebuild(const QList<FieldDef>& newFields);

  // Number of tags of the production .MDX (header byte 28 set and the file
  // readable), 0 without one.
  int indexCount() const;
  // Increases on every change through this object, so cursors know to re-read.
  quint64 generation() const;

  // The damage noted on this file (German, naming the file), each kind once.
  QStringList damage() const;
  // Who is told of damage when it is first noted (the program shows it);
  // without a handler it goes to the log.
  static void setDamageHandler(std::function<void(const QString& message)> handler);

 private:
  struct Impl;
  explicit DbfFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> d;
  friend struct Registry;
};

namespace detail {
// Test hook: when set, called at named steps of the replace-by-rename writers
// ("empty", "rebuild", "copy", "create") after the new file is written and
// before it is renamed into place; a throw from it must leave the old table
// intact.
extern void (*failureHook)(const char* step);
// Test hook of the file layer: called before every create, write, truncate,
// fsync, rename and unlink with that word and the file. It may end the
// process there, as a crash would, or return an errno value that makes the
// step fail; for a write, *partial (0 on entry) bytes are written first, as
// on a disk that fills up in the middle of a write.
extern int (*faultHook)(const char* op, const QString& file, qint64* partial);
}  // namespace detail

}  // namespace dbf

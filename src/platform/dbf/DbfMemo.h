// The .DBT memo file of a table: its format, reading memos and appending them.
// Internal to platform/dbf.
//
// Blocks of `block size` bytes, block 0 is the header. All integers
// little-endian.
//   0..3   next free block (uint32); we append new memos after the last
//          block in the file whatever it says, so a wrong value cannot make
//          a write overwrite a memo or land far past the end
//   dBASE III: block size 512; a text runs from its first block until the
//          byte 0x1A (two of them are written after it). A file whose end
//          marks are missing is read to the end of the file or 64 KiB (the
//          most dBASE III keeps in one memo), whichever comes first, and the
//          damage is noted once
//   dBASE IV:  4..7 reserved, 8..15 file name, 16..19 0x00 0x00 0x02 0x01,
//          20..21 block size (uint16), rest of block 0 zeros. Each memo starts
//          a block with FF FF 08 00, then its length (uint32) counting these
//          8 bytes, then the bytes: binary-safe (0x00 and 0x1A are data).
// We write dBASE IV memo files with block size 512.
//
// In the record, a memo field (10 bytes) holds the number of the memo's first
// block as right-aligned decimal, blank when there is no memo (an empty text
// or BLOB is stored so); a 4-byte binary block number, as level-7 writers
// use, is read as well.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "platform/dbf/DbfFile.h"

namespace dbf::detail {

enum class MemoKind { None, Db3, Db4 };

// Block 0 of a dBASE IV memo file.
QByteArray db4MemoHeader(quint32 nextFree, quint32 blockSize, const QString& dbfPath);

// The block number a memo field holds; nullopt when it is no number.
std::optional<quint32> memoPointer(const char* p, int length);
void putMemoPointer(char* dst, int length, quint32 block);

struct MemoFile {
  QString path;       // the memo file
  QString tablePath;  // named in messages
  int fd = -1;
  MemoKind kind = MemoKind::None;
  quint32 blockSize = kMemoBlockSize;
  quint32 next = 1;  // where the next memo goes
  mutable qint64 size = 0;

  MemoFile() = default;
  ~MemoFile() { close(); }
  MemoFile(const MemoFile&) = delete;
  MemoFile& operator=(const MemoFile&) = delete;

  // Opens the memo file beside the table at `table` (version byte
  // `version`); sets readOnly when it can only be read. `fields` is the
  // table's field count (for the read-ahead guesses).
  void open(const QString& table, quint8 version, int fields, bool& readOnly);
  void close();

  // Bytes of the memo that starts at `block`, read for field number `field`.
  // A memo past the known end is looked for again after a look at the file's
  // size: another process may have appended it since.
  QByteArray read(quint32 block, int field) const;
  // Takes the size anew from the file; true when it changed.
  bool refreshSize() const;
  // Appends a memo for field f; returns its first block.
  quint32 write(const QByteArray& data, const FieldDef& f);

  void dropWindow() const;

 private:
  [[noreturn]] void bad(quint32 block) const;
  QByteArray readOnce(quint32 block, int field) const;
  const char* window(qint64 off, qint64 n, bool fill) const;

  // Read-ahead for scans: filled only when memos are read in file order, so
  // random access reads no more than it needs. Dropped on every change.
  // A memo of at least kShareFrom bytes read from it shares its storage
  // instead of being copied out (the copy doubled the cost of a scan of
  // large memos); while one is held, the next fill reads into new storage.
  static constexpr qint64 kWindow = 1 << 16;
  static constexpr qint64 kShareFrom = 1 << 10;
  mutable std::vector<qint64> guess_;  // per field, the length last seen
  mutable QByteArray win_;
  mutable qint64 winOff_ = -1;
  mutable qint64 lastEnd_ = -1;
};

}  // namespace dbf::detail

// The .DBT memo file: opening it, reading memos with read-ahead, appending.
#include "platform/dbf/DbfMemo.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfIo.h"

namespace dbf::detail {

namespace {

// The most dBASE III keeps in one memo.
constexpr qint64 kDb3MemoLimit = 64 * 1024;

// The bytes of one memo as stored in its blocks, padded to whole blocks.
QByteArray memoBlocks(MemoKind kind, const QByteArray& data, quint32 blockSize) {
  QByteArray out;
  if (kind == MemoKind::Db3) {
    out = data;
    out += "\x1A\x1A";
  } else {
    // Length counts the 8 header bytes. The 0x1F 0x1A after the data is not
    // counted: readers that look for a terminator instead of the length stop
    // there.
    out.resize(8);
    out[0] = char(0xFF);
    out[1] = char(0xFF);
    out[2] = 0x08;
    out[3] = 0x00;
    put32(out.data() + 4, quint32(data.size() + 8));
    out += data;
    out += "\x1F\x1A";
  }
  const qint64 blocks = (out.size() + blockSize - 1) / blockSize;
  out.append(QByteArray(int(blocks * blockSize - out.size()), '\0'));
  return out;
}

}  // namespace

QByteArray db4MemoHeader(quint32 nextFree, quint32 blockSize, const QString& dbfPath) {
  QByteArray h(int(blockSize), '\0');
  put32(h.data(), nextFree);
  const QByteArray base = QFileInfo(dbfPath).completeBaseName().toUpper().toLatin1().left(8);
  std::memcpy(h.data() + 8, base.constData(), size_t(base.size()));
  h[16] = 0x00;
  h[17] = 0x00;
  h[18] = 0x02;
  h[19] = 0x01;
  put16(h.data() + 20, blockSize);
  return h;
}

std::optional<quint32> memoPointer(const char* p, int length) {
  if (length == 4) return le32(reinterpret_cast<const uchar*>(p));
  quint64 n = 0;
  bool any = false;
  for (int i = 0; i < length; ++i) {
    const char c = p[i];
    if (c == ' ' || c == '\0') {
      if (any) {
        // Trailing blanks after the digits are fine; digits again are not.
        for (int j = i; j < length; ++j)
          if (p[j] != ' ' && p[j] != '\0') return std::nullopt;
        break;
      }
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    any = true;
    n = n * 10 + quint64(c - '0');
    if (n > 0xFFFFFFFFull) return std::nullopt;
  }
  return quint32(n);
}

void putMemoPointer(char* dst, int length, quint32 block) {
  std::memset(dst, ' ', size_t(length));
  if (block == 0) return;
  if (length == 4) {
    put32(dst, block);
    return;
  }
  const QByteArray s = QByteArray::number(block);
  std::memcpy(dst + length - s.size(), s.constData(), size_t(std::min<qsizetype>(s.size(), length)));
}

void MemoFile::open(const QString& table, quint8 version, int fields, bool& readOnly) {
  close();
  tablePath = table;
  if (version == 0x30 || version == 0x31 || version == 0xF5)
    fail(table, QStringLiteral("Memodateien im FoxPro-Format werden nicht unterstützt."));
  path = siblingPath(table, "DBT");
  bool ro = false;
  fd = openFd(path, ro);
  if (fd < 0) {
    if (errno == ENOENT) fail(table, QStringLiteral("Die Memodatei „%1“ fehlt.").arg(path));
    ioFail(path, errno);
  }
  readOnly = readOnly || ro;
  size = fileSize(fd, path);
  uchar mh[22] = {};
  if (size < qint64(sizeof mh) || !preadFull(fd, reinterpret_cast<char*>(mh), sizeof mh, 0, path))
    fail(table, QStringLiteral("Die Memodatei „%1“ ist beschädigt (Kopf unvollständig).").arg(path));
  if (version == kVersionDb3Memo) {
    kind = MemoKind::Db3;
    blockSize = kMemoBlockSize;
  } else {
    kind = MemoKind::Db4;
    blockSize = le16(mh + 20);
    if (blockSize == 0) blockSize = kMemoBlockSize;
    if (blockSize < 32)
      fail(table, QStringLiteral("Die Memodatei „%1“ ist beschädigt (Blockgröße %2).").arg(path).arg(blockSize));
  }
  // New memos go after the last block in the file, whatever the header's
  // "next free block" says: that never overwrites a live memo, and a damaged
  // value cannot send a write far past the end of the file.
  const qint64 used = (size + blockSize - 1) / blockSize;
  if (used > 999999999) fail(table, QStringLiteral("Die Memodatei „%1“ ist zu groß.").arg(path));
  next = quint32(std::max<qint64>(1, used));
  guess_.assign(size_t(fields), 512);
}

void MemoFile::close() {
  if (fd >= 0) ::close(fd);
  fd = -1;
  kind = MemoKind::None;
  path.clear();
  dropWindow();
}

void MemoFile::dropWindow() const {
  winOff_ = -1;
  lastEnd_ = -1;
}

void MemoFile::bad(quint32 block) const {
  fail(tablePath, QStringLiteral("Die Memodatei „%1“ ist beschädigt (Block %2).").arg(path).arg(block));
}

bool MemoFile::refreshSize() const {
  if (fd < 0) return false;
  const qint64 now = fileSize(fd, path);
  if (now == size) return false;
  size = now;
  dropWindow();
  return true;
}

namespace {

// The bytes [p, p + n) of `storage` as an array that shares it (holding a
// reference, so it stays valid whatever becomes of `storage`). p[n] must be
// '\0', as in every QByteArray.
QByteArray slice(const QByteArray& storage, const char* p, qint64 n) {
  QByteArray::DataPointer d = const_cast<QByteArray&>(storage).data_ptr();
  d.ptr = const_cast<char*>(p);
  d.size = n;
  return QByteArray(std::move(d));
}

}  // namespace

QByteArray MemoFile::read(quint32 block, int field) const {
  try {
    return readOnce(block, field);
  } catch (const DbfError&) {
    if (!refreshSize()) throw;
    return readOnce(block, field);
  }
}

QByteArray MemoFile::readOnce(quint32 block, int field) const {
  const qint64 off = qint64(block) * blockSize;
  if (block == 0 || off >= size) bad(block);
  if (kind == MemoKind::Db4) {
    // A memo right after the last one read comes from the read-ahead window.
    const bool sequential = lastEnd_ >= 0 && off >= lastEnd_ && off - lastEnd_ < 2 * qint64(blockSize);
    if (const char* h = window(off, 8, sequential)) {
      const auto* b = reinterpret_cast<const uchar*>(h);
      if (b[0] == 0xFF && b[1] == 0xFF && b[2] == 0x08 && b[3] == 0x00) {
        const quint32 total = le32(b + 4);
        if (total < 8 || off + qint64(total) > size) bad(block);
        if (const char* p = window(off, total, true)) {
          lastEnd_ = off + total;
          const qint64 len = qint64(total) - 8;
          // Shared when the memo's last block has room after the data: the
          // byte there (its end mark or padding, read by no one) becomes the
          // '\0' every QByteArray has after its data.
          if (len < kShareFrom || total % blockSize == 0) return QByteArray(p + 8, len);
          const_cast<char*>(p)[total] = '\0';
          return slice(win_, p + 8, len);
        }
      }
    }
    // One read fetches the header and, most of the time, the whole memo: the
    // guess is the length last seen in this field.
    if (size_t(field) >= guess_.size()) guess_.resize(size_t(field) + 1, 512);
    const qint64 want = std::min<qint64>(size - off, 8 + guess_[size_t(field)]);
    QByteArray buf(want, Qt::Uninitialized);
    if (!preadFull(fd, buf.data(), want, off, path)) bad(block);
    const auto* b = reinterpret_cast<const uchar*>(buf.constData());
    if (want >= 8 && b[0] == 0xFF && b[1] == 0xFF && b[2] == 0x08 && b[3] == 0x00) {
      const quint32 total = le32(b + 4);
      if (total < 8 || off + qint64(total) > size) bad(block);
      const qint64 len = qint64(total) - 8;
      guess_[size_t(field)] = len + 2;
      lastEnd_ = off + total;
      if (len < want - 8 && 2 * len >= want) {  // shared, with the '\0' after it as above
        buf[8 + len] = '\0';
        return slice(buf, buf.constData() + 8, len);
      }
      if (len <= want - 8) return buf.mid(8, len);
      QByteArray out(len, Qt::Uninitialized);
      std::memcpy(out.data(), buf.constData() + 8, size_t(want - 8));
      if (!preadFull(fd, out.data() + (want - 8), len - (want - 8), off + want, path)) bad(block);
      return out;
    }
  }
  // dBASE III: the text ends at the first 0x1A. Without one (a damaged
  // file) it ends at the end of the file, but after 64 KiB at the latest:
  // otherwise every memo of such a file would be read to its end.
  QByteArray out;
  qint64 pos = off;
  const qint64 end = std::min<qint64>(size, off + kDb3MemoLimit);
  while (pos < end) {
    const qint64 n = std::min<qint64>(blockSize, end - pos);
    QByteArray chunk(n, Qt::Uninitialized);
    if (!preadFull(fd, chunk.data(), n, pos, path)) break;
    const int end = chunk.indexOf('\x1A');
    if (end >= 0) {
      out += chunk.left(end);
      return out;
    }
    out += chunk;
    pos += n;
  }
  noteDamage(tablePath, "memo end",
             QStringLiteral("Tabelle „%1“: Die Memodatei „%2“ ist beschädigt (einem Memo fehlt das Endezeichen); "
                            "solche Memos werden bis zum Dateiende, höchstens aber %3 KiB weit gelesen.")
                 .arg(tablePath, path)
                 .arg(kDb3MemoLimit / 1024));
  return out;
}

// Bytes [off, off + n) of the memo file from the window; with `fill` the
// window is read anew when it does not hold them. Null otherwise. When the
// bytes start inside the window (a memo running past its end), the part
// already there is carried over and the read goes on where the last one
// ended: a scan reads every byte once, in steps that end on page bounds.
const char* MemoFile::window(qint64 off, qint64 n, bool fill) const {
  const qint64 winEnd = winOff_ + win_.size();
  if (winOff_ >= 0 && off >= winOff_ && off + n <= winEnd) return win_.constData() + (off - winOff_);
  if (!fill || off + n > size) return nullptr;
  const bool carry = winOff_ >= 0 && off >= winOff_ && off < winEnd;
  const qint64 from = carry ? winEnd : off;
  const qint64 kept = from - off;
  const qint64 end = std::min<qint64>(size, std::max<qint64>(off + n, (from + kWindow) & ~qint64(4095)));
  if (win_.isDetached()) {
    if (kept > 0) std::memmove(win_.data(), win_.constData() + (off - winOff_), size_t(kept));
    win_.resize(end - off);
  } else {  // still held by memos read from it: new storage
    QByteArray next(end - off, Qt::Uninitialized);
    if (kept > 0) std::memcpy(next.data(), win_.constData() + (off - winOff_), size_t(kept));
    win_ = std::move(next);
  }
  winOff_ = -1;
  if (!preadFull(fd, win_.data() + kept, end - from, from, path)) return nullptr;
  winOff_ = off;
  return win_.constData();
}

quint32 MemoFile::write(const QByteArray& data, const FieldDef& f) {
  if (kind == MemoKind::Db3 && f.type != 'M' && data.contains('\x1A'))
    fail(tablePath, QStringLiteral("%1: Binärdaten lassen sich in einer dBASE-III-Memodatei nicht speichern.")
                        .arg(fieldLabel(f)));
  QByteArray stored = data;
  if (kind == MemoKind::Db3) {
    const int end = stored.indexOf('\x1A');
    if (end >= 0) stored.truncate(end);
  }
  const QByteArray blocks = memoBlocks(kind, stored, blockSize);
  const quint64 first = next;
  const quint64 after = first + quint64(blocks.size()) / blockSize;
  if (after > 999999999ull) fail(tablePath, QStringLiteral("Die Memodatei ist voll."));
  dropWindow();
  pwriteFull(fd, blocks.constData(), blocks.size(), qint64(first) * blockSize, path);
  char nf[4];
  put32(nf, quint32(after));
  pwriteFull(fd, nf, 4, 0, path);
  next = quint32(after);
  size = std::max<qint64>(size, qint64(after) * blockSize);
  return quint32(first);
}

}  // namespace dbf::detail

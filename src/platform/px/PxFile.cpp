// Paradox table files: reading and checking .DB and .MB, the in-memory
// changes, the replacement of both files through a journal, the writer's
// lock, and the registry of shared open-file objects. The file format is
// written down in PxFile.h.
#include "platform/px/PxFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/px/PxCodec.h"
#include "platform/rt/Files.h"

namespace px {

const char* const kKeyedReadOnly =
    "Die Paradox-Tabelle „%1“ hat einen Primärschlüssel (Indexdatei .PX) und ist nur zum Lesen "
    "geöffnet: Datensätze und Struktur können hier nicht geändert werden.";

namespace detail {
bool (*crashHook)(const char* step) = nullptr;
int lockWaitMs = 3000;
}  // namespace detail

namespace {

constexpr int kMbBlock = 4096;
constexpr int kSubHead = 12;
constexpr int kSubEntries = 64;
constexpr int kSubDataStart = 0x150;
constexpr int kSubThreshold = 2048;
constexpr qint64 kMaxBlob = qint64(65535) * kMbBlock - 9;
constexpr qint64 kMaxTableFile = qint64(1) << 30;
constexpr int kTableNameV4 = 79;
constexpr int kTableNameV7 = 261;

[[noreturn]] void fail(const QString& path, const QString& what) {
  throw PxError(QStringLiteral("Tabelle „%1“: %2").arg(path, what));
}
[[noreturn]] void corrupt(const QString& path, const QString& what) {
  fail(path, QStringLiteral("Die Datei ist beschädigt (%1).").arg(what));
}
[[noreturn]] void memoCorrupt(const QString& path, const QString& what) {
  throw PxError(QStringLiteral("Memodatei „%1“: Die Datei ist beschädigt (%2).").arg(path, what));
}
// The run time's message naming the file, with the cause in German.
[[noreturn]] void ioFail(const QString& file, int err) {
  throw PxError(rt::ioMessage(rt::ioCodeFromErrno(err, file), file, err));
}

quint16 le16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
qint16 les16(const uchar* p) { return qint16(le16(p)); }
quint32 le32(const uchar* p) {
  return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
void put16(uchar* p, quint32 v) {
  p[0] = uchar(v & 0xFF);
  p[1] = uchar((v >> 8) & 0xFF);
}
void put32(uchar* p, quint32 v) {
  for (int i = 0; i < 4; ++i) p[i] = uchar((v >> (8 * i)) & 0xFF);
}
const uchar* bytes(const QByteArray& b) { return reinterpret_cast<const uchar*>(b.constData()); }
uchar* bytes(QByteArray& b) { return reinterpret_cast<uchar*>(b.data()); }

QByteArray encodeName(const QString& path) { return QFile::encodeName(path); }

// Reads exactly n bytes at off; false at end of file.
bool preadFull(int fd, char* buf, qint64 n, qint64 off, const QString& file) {
  const qint64 got = rt::preadAll(fd, buf, n, off);
  if (got < 0) ioFail(file, errno);
  return got == n;
}

void writeFull(int fd, const char* buf, qint64 n, const QString& file) {
  while (n > 0) {
    const ssize_t w = ::write(fd, buf, size_t(n));
    if (w < 0) {
      if (errno == EINTR) continue;
      ioFail(file, errno);
    }
    if (w == 0) ioFail(file, ENOSPC);
    buf += w;
    n -= w;
  }
}

// An existing sibling with another extension in any letter case, otherwise
// the extension in the letter case of the table's own.
QString siblingPath(const QString& dbPath, const QString& upperExt) {
  const QFileInfo fi(dbPath);
  const QString base = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QLatin1Char('.');
  const QString found = rt::resolveCase(base + upperExt);
  if (QFileInfo::exists(found)) return found;
  const QString own = fi.suffix();
  return base + (!own.isEmpty() && own == own.toLower() ? upperExt.toLower() : upperExt);
}

QString journalPath(const QString& dbPath) {
  const QFileInfo fi(dbPath);
  return fi.path() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".swap");
}

QString tempName(const QString& path) {
  static std::atomic<unsigned> counter{0};
  const QFileInfo fi(path);
  return fi.path() + QStringLiteral("/.") + fi.fileName() +
         QStringLiteral(".tmp%1-%2").arg(::getpid()).arg(counter++);
}

void removeFile(const QString& path) {
  if (!path.isEmpty()) ::unlink(encodeName(path).constData());
}

void renameOver(const QString& from, const QString& to) {
  if (::rename(encodeName(from).constData(), encodeName(to).constData()) != 0) ioFail(to, errno);
}

void syncFolder(const QString& file) {
  const int fd = ::open(encodeName(QFileInfo(file).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A new file written from the start; durable before it is renamed in.
class OutFile {
 public:
  explicit OutFile(const QString& path) : path_(path) {
    fd_ = ::open(encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) ioFail(path, errno);
  }
  ~OutFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  void write(const QByteArray& b) {
    buf_ += b;
    if (buf_.size() >= (1 << 16)) flush();
  }
  qint64 size() const { return written_ + buf_.size(); }
  void finish() {
    flush();
    if (::fsync(fd_) != 0) ioFail(path_, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) ioFail(path_, errno);
  }

 private:
  void flush() {
    writeFull(fd_, buf_.constData(), buf_.size(), path_);
    written_ += buf_.size();
    buf_.clear();
  }
  QString path_;
  int fd_ = -1;
  qint64 written_ = 0;
  QByteArray buf_;
};

// Temporary files removed unless committed (or left by a simulated crash).
struct TempFiles {
  std::vector<QString> names;
  bool keep = false;
  ~TempFiles() {
    if (!keep)
      for (const QString& n : names) removeFile(n);
  }
  QString add(const QString& target) {
    names.push_back(tempName(target));
    return names.back();
  }
  void committed(const QString& n) {
    for (QString& x : names)
      if (x == n) x.clear();
  }
};

void crashPoint(const char* step, TempFiles& temps, const QString& path) {
  if (detail::crashHook && detail::crashHook(step)) {
    temps.keep = true;
    fail(path, QStringLiteral("Simulierter Absturz bei „%1“.").arg(QString::fromLatin1(step)));
  }
}

// Identity of a file on disk: a replaced or rewritten file differs in one of
// these.
struct Stamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;
  qint64 mtimeNs = 0;
  bool operator==(const Stamp&) const = default;
};
Stamp stampOf(const struct stat& st) {
  return Stamp{st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}
bool stampOfPath(const QString& path, Stamp& out) {
  struct stat st {};
  if (::stat(encodeName(path).constData(), &st) != 0) return false;
  out = stampOf(st);
  return true;
}

// The writer's lock: flock on the table file, taken again when the file was
// replaced while we waited (the lock is on the old inode then).
class WriteLock {
 public:
  explicit WriteLock(const QString& path) {
    const QByteArray name = encodeName(path);
    for (int attempt = 0;; ++attempt) {
      fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0) {
        if (errno == ENOENT) return;  // nothing there yet: nobody else writes it either
        ioFail(path, errno);
      }
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        struct stat mine {}, now {};
        if (::fstat(fd_, &mine) == 0 && ::stat(name.constData(), &now) == 0 && mine.st_ino == now.st_ino &&
            mine.st_dev == now.st_dev)
          return;
      } else if (errno != EWOULDBLOCK && errno != EINTR) {
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        ioFail(path, err);
      }
      ::close(fd_);
      fd_ = -1;
      if (attempt * 10 >= detail::lockWaitMs)
        fail(path, QStringLiteral("Die Tabelle wird gerade von einem anderen Programm geändert; "
                                  "bitte später noch einmal versuchen."));
      QThread::msleep(10);
    }
  }
  ~WriteLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  int fd_ = -1;
};

// ---- journal of a two-file replacement ----------------------------------------

// Lines "temporary<TAB>target" (file names in the table's folder), then
// "end". Written and synced after the new files, before the first rename.
void writeJournal(const QString& dbPath, const std::vector<std::pair<QString, QString>>& moves) {
  QByteArray text;
  for (const auto& [from, to] : moves)
    text += encodeName(QFileInfo(from).fileName()) + '\t' + encodeName(QFileInfo(to).fileName()) + '\n';
  text += "end\n";
  const QString j = journalPath(dbPath);
  OutFile out(j);
  out.write(text);
  out.finish();
  syncFolder(j);
}

// Completes a replacement whose journal is whole, rolls back one whose
// journal is torn (its new files are removed). Caller holds the write lock.
void recoverJournal(const QString& dbPath) {
  const QString j = journalPath(dbPath);
  QFile f(j);
  if (!f.open(QIODevice::ReadOnly)) return;
  const QList<QByteArray> lines = f.readAll().split('\n');
  f.close();
  const QString folder = QFileInfo(dbPath).path() + QLatin1Char('/');
  bool whole = false;
  std::vector<std::pair<QString, QString>> moves;
  for (const QByteArray& line : lines) {
    if (line == "end") {
      whole = true;
      break;
    }
    const int tab = line.indexOf('\t');
    if (tab <= 0) continue;
    const QString from = QFile::decodeName(line.left(tab));
    const QString to = QFile::decodeName(line.mid(tab + 1));
    // Only plain names in the table's own folder.
    if (from.contains(QLatin1Char('/')) || to.contains(QLatin1Char('/')) || from.isEmpty() || to.isEmpty())
      continue;
    moves.emplace_back(folder + from, folder + to);
  }
  for (const auto& [from, to] : moves) {
    if (!QFileInfo::exists(from)) continue;
    if (whole)
      renameOver(from, to);
    else
      removeFile(from);
  }
  syncFolder(dbPath);
  removeFile(j);
}

// ---- fields -----------------------------------------------------------------

bool validInVersion(FieldType t, int fileVersionId) {
  switch (t) {
    case FieldType::Alpha:
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Date:
    case FieldType::Short:
      return true;
    case FieldType::Memo:
    case FieldType::Blob:
      return fileVersionId >= 5;
    case FieldType::Long:
    case FieldType::Logical:
    case FieldType::Time:
    case FieldType::Timestamp:
    case FieldType::AutoInc:
    case FieldType::Bcd:
    case FieldType::Bytes:
      return fileVersionId >= 10;
    case FieldType::FmtMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
      return fileVersionId >= 5;  // kept in a changed structure; their values are read only
  }
  return false;
}

bool knownType(quint8 code) {
  switch (code) {
    case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x09: case 0x0C: case 0x0D:
    case 0x0E: case 0x0F: case 0x10: case 0x14: case 0x15: case 0x16: case 0x17: case 0x18:
      return true;
    default:
      return false;
  }
}

QString fieldLabel(const FieldDef& f) { return QStringLiteral("Feld %1").arg(f.name); }

QString versionText(int id) {
  if (id <= 3) return QStringLiteral("3.0");
  if (id == 4) return QStringLiteral("3.5");
  if (id <= 9) return QStringLiteral("4");
  if (id <= 11) return QStringLiteral("5");
  return QStringLiteral("7");
}

quint16 codePageNumber(rt::CodePage cp) {
  switch (cp) {
    case rt::CodePage::Dos437: return 437;
    case rt::CodePage::Dos850: return 850;
    case rt::CodePage::Windows1252: break;
  }
  return 1252;
}

QList<FieldDef> checkFields(const QList<FieldDef>& in, int versionId, rt::CodePage cp, const QString& path) {
  if (in.isEmpty()) fail(path, QStringLiteral("Eine Tabelle braucht mindestens ein Feld."));
  if (in.size() > kMaxFields)
    fail(path, QStringLiteral("Zu viele Felder (%1): höchstens %2 Felder je Tabelle.").arg(in.size()).arg(kMaxFields));
  QList<FieldDef> out;
  int total = 0;
  for (FieldDef f : in) {
    const QString& name = f.name;
    bool ok = !name.isEmpty() && name.size() <= kMaxFieldName && name.at(0) != u' ';
    for (QChar c : name) {
      const uchar b = rt::encodeChar(c.unicode(), cp);
      if (c.unicode() < 32 || (b == '?' && c != u'?') || QStringLiteral("[]{}()\",").contains(c)) ok = false;
    }
    if (name.contains(QLatin1String("->")) || name == QLatin1String("#")) ok = false;
    if (!ok)
      fail(path, QStringLiteral("Ungültiger Feldname „%1“: 1 bis %2 Zeichen der Code-Seite %3, nicht mit "
                                "einem Leerzeichen beginnend, ohne [ ] { } ( ) \" , und ->.")
                     .arg(name)
                     .arg(kMaxFieldName)
                     .arg(codec::codePageName(cp)));
    for (const FieldDef& prev : out)
      if (prev.name.compare(f.name, Qt::CaseInsensitive) == 0)
        fail(path, QStringLiteral("Der Feldname %1 kommt doppelt vor.").arg(f.name));
    if (!validInVersion(f.type, versionId))
      fail(path, QStringLiteral("%1: Der Feldtyp %2 ist in Tabellen der Version %3 nicht möglich.")
                     .arg(fieldLabel(f), QString(QLatin1Char(typeLetter(f.type))), versionText(versionId)));
    switch (f.type) {
      case FieldType::Alpha:
      case FieldType::Bytes:
        if (f.size < 1 || f.size > kMaxAlpha)
          fail(path, QStringLiteral("%1: Die Feldgröße ist 1 bis %2 (angegeben: %3).")
                         .arg(fieldLabel(f))
                         .arg(kMaxAlpha)
                         .arg(f.size));
        break;
      case FieldType::Memo:
      case FieldType::Blob:
        if (f.size < (f.type == FieldType::Memo ? 1 : 0) || f.size > kMaxLeader)
          fail(path, QStringLiteral("%1: Der Vorspann eines Memofelds ist %2 bis %3 Zeichen lang (angegeben: %4).")
                         .arg(fieldLabel(f))
                         .arg(f.type == FieldType::Memo ? 1 : 0)
                         .arg(kMaxLeader)
                         .arg(f.size));
        break;
      case FieldType::Bcd:
        if (f.size < 0 || f.size > kMaxBcdDecimals)
          fail(path, QStringLiteral("%1: 0 bis %2 Nachkommastellen (angegeben: %3).")
                         .arg(fieldLabel(f))
                         .arg(kMaxBcdDecimals)
                         .arg(f.size));
        break;
      default:
        f.size = 0;
    }
    total += recordBytes(f);
    out.push_back(f);
  }
  if (total > 4096 - 6)
    fail(path, QStringLiteral("Der Datensatz ist %1 Bytes lang: höchstens %2 Bytes je Datensatz.").arg(total).arg(4096 - 6));
  return out;
}

int blockSizeCodeFor(int recordSize, int wanted) {
  int code = std::clamp(wanted, 1, 4);
  while (code < 4 && recordSize + 6 > code * 1024) ++code;
  if (code == 3) code = 4;  // 3 KB blocks are not used by Paradox 4.5
  return code;
}

// ---- the .MB file ----------------------------------------------------------------

// Reads stored BLOB bytes of a record's pointer; every length and offset is
// checked against the file.
QByteArray readStoredBlob(int fd, qint64 mbSize, const QString& mbPath, const uchar* ptr, int leader,
                          const QString& field) {
  const quint32 off = le32(ptr + leader);
  const quint32 len = le32(ptr + leader + 4);
  if (len == 0) return {};
  if (len <= quint32(leader)) return QByteArray(reinterpret_cast<const char*>(ptr), int(len));
  const auto bad = [&](const QString& what) { memoCorrupt(mbPath, QStringLiteral("%1: %2").arg(field, what)); };
  if (fd < 0) bad(QStringLiteral("keine Memodatei"));
  if (len > kMaxBlob) bad(QStringLiteral("Länge %1").arg(len));
  const quint32 index = off & 0xFF;
  const qint64 block = off & ~quint32(0xFF);
  if (block < kMbBlock || block % kMbBlock != 0 || block + kSubHead > mbSize)
    bad(QStringLiteral("Verweis 0x%1").arg(off, 0, 16));
  uchar head[kSubHead];
  if (!preadFull(fd, reinterpret_cast<char*>(head), kSubHead, block, mbPath)) bad(QStringLiteral("Block abgeschnitten"));
  qint64 start = 0;
  if (head[0] == 2) {
    if (index != 0xFF) bad(QStringLiteral("Verweis 0x%1").arg(off, 0, 16));
    if (le32(head + 3) != len) bad(QStringLiteral("Länge %1 statt %2").arg(le32(head + 3)).arg(len));
    if (qint64(le16(head + 1)) * kMbBlock < 9 + qint64(len)) bad(QStringLiteral("Block zu kurz"));
    start = block + 9;
  } else if (head[0] == 3) {
    if (index >= kSubEntries) bad(QStringLiteral("Verweis 0x%1").arg(off, 0, 16));
    uchar e[5];
    if (!preadFull(fd, reinterpret_cast<char*>(e), 5, block + kSubHead + 5 * index, mbPath))
      bad(QStringLiteral("Block abgeschnitten"));
    const qint64 stored = qint64(e[1] - 1) * 16 + e[4];
    if (e[0] == 0 || e[1] == 0 || e[4] < 1 || e[4] > 16 || stored != qint64(len) ||
        qint64(e[0]) * 16 + qint64(len) > kMbBlock)
      bad(QStringLiteral("Eintrag %1 im Sammelblock").arg(index));
    start = block + qint64(e[0]) * 16;
  } else {
    bad(QStringLiteral("Blockart %1").arg(head[0]));
  }
  if (start + qint64(len) > mbSize) bad(QStringLiteral("abgeschnitten"));
  QByteArray data(int(len), Qt::Uninitialized);
  if (!preadFull(fd, data.data(), len, start, mbPath)) bad(QStringLiteral("abgeschnitten"));
  return data;
}

// Writes a fresh .MB: the header block, then the BLOBs as they come.
class MbWriter {
 public:
  explicit MbWriter(const QString& path) : out_(path) {
    QByteArray h(kMbBlock, '\0');
    uchar* p = bytes(h);
    p[0] = 0;
    put16(p + 1, 1);
    put16(p + 3, 1);  // modification count, 1 after a restructure
    put16(p + 0x0B, 0x1000);
    put16(p + 0x0D, 0x1000);
    p[0x10] = 0x10;
    put16(p + 0x11, 0x0040);
    put16(p + 0x13, 0x0800);
    out_.write(h);
  }

  // Stores `data` (longer than the leader) and fills the 10 pointer bytes.
  void store(const QByteArray& data, uchar* ptr) {
    const qint64 len = data.size();
    quint32 off = 0;
    if (size() + len + 2 * kMbBlock > qint64(0xFFFFFF00u))
      throw PxError(QStringLiteral("Die Memodatei wird zu groß (höchstens 4 GB)."));
    if (len < kSubThreshold) {
      const int chunks = int((len + 15) / 16);
      if (sub_.isEmpty() || subNext_ + chunks * 16 > kMbBlock || subIndex_ < 0) startSub();
      uchar* b = bytes(sub_);
      uchar* e = b + kSubHead + 5 * subIndex_;
      e[0] = uchar(subNext_ / 16);
      e[1] = uchar(chunks);
      put16(e + 2, 1);
      e[4] = uchar(len % 16 == 0 ? 16 : len % 16);
      std::memcpy(b + subNext_, data.constData(), size_t(len));
      off = quint32(subOffset_) | quint32(subIndex_);
      subNext_ += chunks * 16;
      --subIndex_;
    } else {
      const qint64 blocks = (9 + len + kMbBlock - 1) / kMbBlock;
      QByteArray b(int(blocks * kMbBlock), '\0');
      uchar* p = bytes(b);
      p[0] = 2;
      put16(p + 1, quint32(blocks));
      put32(p + 3, quint32(len));
      put16(p + 7, 1);
      std::memcpy(p + 9, data.constData(), size_t(len));
      off = quint32(append(b)) | 0xFF;
    }
    put32(ptr, off);
    put32(ptr + 4, quint32(len));
    put16(ptr + 8, 1);
  }

  void finish() {
    flushSub();
    out_.finish();
  }
  qint64 size() const { return out_.size() + sub_.size(); }

 private:
  // Blocks go to the file in order. A small-BLOB block being filled owns
  // the place at the end of the file, so it is written before a large one.
  qint64 append(const QByteArray& b) {
    flushSub();
    const qint64 at = out_.size();
    out_.write(b);
    return at;
  }
  void startSub() {
    flushSub();
    sub_ = QByteArray(kMbBlock, '\0');
    uchar* p = bytes(sub_);
    p[0] = 3;
    put16(p + 1, 1);
    subOffset_ = out_.size();
    subNext_ = kSubDataStart;
    subIndex_ = kSubEntries - 1;
  }
  void flushSub() {
    if (sub_.isEmpty()) return;
    out_.write(sub_);
    sub_.clear();
  }

  OutFile out_;
  QByteArray sub_;
  qint64 subOffset_ = 0;
  int subNext_ = 0;
  int subIndex_ = -1;
};

// ---- header ------------------------------------------------------------------

struct Layout {
  int fileVersionId = 9;
  int blockSizeCode = 2;
  rt::CodePage cp = rt::CodePage::Windows1252;
  quint16 rawCodePage = 1252;
  quint8 sortOrder = 0;
  QByteArray sortOrderId = "ascii";
  QByteArray tableName;
  quint32 autoInc = 1;
  quint8 changeCount = 0;
};

QByteArray buildHeader(const Layout& l, const QList<FieldDef>& fields, int recordSize, quint32 count,
                       int blocks) {
  const bool v4 = l.fileVersionId >= 5;
  const int n = int(fields.size());
  QByteArray names;
  for (const FieldDef& f : fields) names += rt::encode(f.name, l.cp) + '\0';
  const int base = v4 ? 0x78 : 0x58;
  const int need = base + 2 * n + 4 + 4 * n + kTableNameV4 + int(names.size()) + 2 * n +
                   int(l.sortOrderId.size()) + 1;
  const int headerSize = (need + 0x7FF) / 0x800 * 0x800;
  QByteArray h(headerSize, '\0');
  uchar* p = bytes(h);
  put16(p + 0x00, quint32(recordSize));
  put16(p + 0x02, quint32(headerSize));
  p[0x04] = 2;
  p[0x05] = uchar(l.blockSizeCode);
  put32(p + 0x06, count);
  put16(p + 0x0A, quint32(blocks));
  put16(p + 0x0C, quint32(blocks));
  put16(p + 0x0E, blocks > 0 ? 1 : 0);
  put16(p + 0x10, quint32(blocks));
  put16(p + 0x21, quint32(n));
  put16(p + 0x23, 0);
  put32(p + 0x25, v4 ? 0xFF00FF00u : 0);
  p[0x29] = l.sortOrder;
  p[0x2D] = l.changeCount;
  p[0x2E] = l.changeCount;
  p[0x39] = uchar(l.fileVersionId);
  put16(p + 0x3A, quint32(blocks));
  p[0x3E] = 0x1F;
  p[0x3F] = 0x0F;
  put32(p + 0x49, l.autoInc);
  if (v4) {
    put16(p + 0x58, 0x0100u | quint32(l.fileVersionId));
    put16(p + 0x5A, 0x0100u | quint32(l.fileVersionId));
    put16(p + 0x64, quint32(n + 1));
    put16(p + 0x6A, l.rawCodePage);
  }
  uchar* q = p + base;
  for (const FieldDef& f : fields) {
    q[0] = uchar(f.type);
    q[1] = uchar(f.type == FieldType::Bcd ? f.size : recordBytes(f));
    q += 2;
  }
  q += 4 + 4 * n;
  const QByteArray tn = l.tableName.left(kTableNameV4 - 1);
  std::memcpy(q, tn.constData(), size_t(tn.size()));
  q += kTableNameV4;
  std::memcpy(q, names.constData(), size_t(names.size()));
  q += names.size();
  for (int i = 0; i < n; ++i, q += 2) put16(q, quint32(i + 1));
  std::memcpy(q, l.sortOrderId.constData(), size_t(l.sortOrderId.size()));
  return h;
}

}  // namespace

char typeLetter(FieldType t) {
  switch (t) {
    case FieldType::Alpha: return 'A';
    case FieldType::Date: return 'D';
    case FieldType::Short: return 'S';
    case FieldType::Long: return 'I';
    case FieldType::Money: return '$';
    case FieldType::Number: return 'N';
    case FieldType::Logical: return 'L';
    case FieldType::Memo: return 'M';
    case FieldType::Blob: return 'B';
    case FieldType::FmtMemo: return 'F';
    case FieldType::Ole: return 'O';
    case FieldType::Graphic: return 'G';
    case FieldType::Time: return 'T';
    case FieldType::Timestamp: return '@';
    case FieldType::AutoInc: return '+';
    case FieldType::Bcd: return '#';
    case FieldType::Bytes: return 'Y';
  }
  return '?';
}

bool isBlobType(FieldType t) {
  return t == FieldType::Memo || t == FieldType::Blob || t == FieldType::FmtMemo || t == FieldType::Ole ||
         t == FieldType::Graphic;
}

int recordBytes(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Alpha:
    case FieldType::Bytes: return f.size;
    case FieldType::Short: return 2;
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::Time:
    case FieldType::AutoInc: return 4;
    case FieldType::Money:
    case FieldType::Number:
    case FieldType::Timestamp: return 8;
    case FieldType::Logical: return 1;
    case FieldType::Bcd: return 17;
    default: return f.size + 10;  // BLOB: leader and pointer
  }
}

// ---- the open file -------------------------------------------------------------

struct PxFile::Impl {
  QString path;
  QString memoPath;
  int mbFd = -1;
  qint64 mbSize = 0;
  Stamp stamp;
  bool dropped = false;

  Layout layout;
  bool keyed = false;
  bool writeProtected = false;
  bool fsReadOnly = false;
  QList<FieldDef> fields;
  std::vector<int> offsets;
  int recordSize = 0;

  QByteArray recs;  // count * recordSize bytes, in table order
  int count = 0;
  std::vector<qint64> ids;  // ascending, one per record
  qint64 nextId = 0;
  // BLOBs set since the last write that do not fit their leader, by record
  // id and field; the record's pointer bytes are then not used.
  std::map<std::pair<qint64, int>, QByteArray> pending;
  bool memoChanged = false;
  bool dirty = false;

  struct Saved {
    QByteArray recs;
    int count;
    std::vector<qint64> ids;
    qint64 nextId;
    std::map<std::pair<qint64, int>, QByteArray> pending;
    bool memoChanged;
    bool dirty;
    quint32 autoInc;
  };
  std::unique_ptr<Saved> batch;

  quint64 generation = 0;

  ~Impl() { closeMemo(); }

  void closeMemo() {
    if (mbFd >= 0) ::close(mbFd);
    mbFd = -1;
  }

  // (Re)reads the table. Ids continue above the old ones, so an id from
  // before never names another record. On failure the object is left empty.
  void load() {
    closeMemo();
    dropped = false;
    try {
      loadUnguarded();
    } catch (...) {
      closeMemo();
      fields.clear();
      recs.clear();
      count = 0;
      ids.clear();
      pending.clear();
      dropped = true;
      ++generation;
      throw;
    }
    pending.clear();
    memoChanged = false;
    dirty = false;
    ids.resize(size_t(count));
    for (int i = 0; i < count; ++i) ids[size_t(i)] = nextId++;
    ++generation;
  }

  void loadUnguarded() {
    if (QFileInfo::exists(journalPath(path))) {
      WriteLock lock(path);
      recoverJournal(path);
    }
    const int fd = ::open(encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) fail(path, QStringLiteral("Die Tabelle existiert nicht."));
      ioFail(path, errno);
    }
    QByteArray file;
    struct stat st {};
    {
      const auto closer = qScopeGuard([fd] { ::close(fd); });
      if (::fstat(fd, &st) != 0) ioFail(path, errno);
      if (!S_ISREG(st.st_mode)) fail(path, QStringLiteral("Keine Tabellendatei."));
      if (st.st_size > kMaxTableFile) fail(path, QStringLiteral("Die Tabelle ist zu groß."));
      file.resize(qsizetype(st.st_size));
      if (!preadFull(fd, file.data(), file.size(), 0, path)) corrupt(path, QStringLiteral("abgeschnitten"));
    }
    stamp = stampOf(st);
    fsReadOnly = ::access(encodeName(path).constData(), W_OK) != 0 ||
                 ::access(encodeName(QFileInfo(path).path()).constData(), W_OK) != 0;
    parse(file);
    keyed = keyed || QFileInfo::exists(rt::resolveCase(siblingPath(path, QStringLiteral("PX"))));
    bool anyBlob = false;
    for (const FieldDef& f : fields) anyBlob = anyBlob || isBlobType(f.type);
    if (anyBlob) openMemo();
  }

  void parse(const QByteArray& file) {
    const qint64 size = file.size();
    const uchar* h = bytes(file);
    if (size < 0x58) corrupt(path, QStringLiteral("Dateikopf unvollständig"));
    recordSize = le16(h + 0x00);
    const int headerSize = le16(h + 0x02);
    const int fileType = h[0x04];
    const int blockCode = h[0x05];
    const quint32 numRecords = le32(h + 0x06);
    const int fileBlocks = le16(h + 0x0C);
    const int firstBlock = le16(h + 0x0E);
    // Counts of at most 255: the byte after each is not always zero.
    const int numFields = h[0x21];
    const int keyFields = h[0x23];
    layout.fileVersionId = h[0x39];
    if (fileType != 0 && fileType != 2)
      fail(path, QStringLiteral("Keine Paradox-Datentabelle (Dateiart %1: eine Indexdatei?).").arg(fileType));
    if (layout.fileVersionId < 3 || layout.fileVersionId > 12)
      fail(path, QStringLiteral("Keine lesbare Paradox-Tabelle (Version %1).").arg(layout.fileVersionId));
    const bool v4 = layout.fileVersionId >= 5;
    if (headerSize < (v4 ? 0x78 : 0x58) || headerSize > size)
      corrupt(path, QStringLiteral("Kopflänge %1").arg(headerSize));
    if (blockCode < 1 || blockCode > 32) corrupt(path, QStringLiteral("Blockgröße %1").arg(blockCode));
    if ((v4 ? le32(h + 0x5C) : le32(h + 0x25)) != 0)
      fail(path, QStringLiteral("Die Tabelle ist mit einem Kennwort verschlüsselt und kann nicht gelesen werden."));
    if (numFields < 1 || numFields > kMaxFields) corrupt(path, QStringLiteral("%1 Felder").arg(numFields));
    if (keyFields < 0 || keyFields > numFields) corrupt(path, QStringLiteral("%1 Schlüsselfelder").arg(keyFields));
    keyed = fileType == 0 || keyFields > 0;
    writeProtected = h[0x38] != 0;
    layout.blockSizeCode = blockCode;
    layout.sortOrder = h[0x29];
    layout.changeCount = h[0x2D];
    layout.autoInc = le32(h + 0x49);
    if (v4) {
      layout.rawCodePage = le16(h + 0x6A);
      switch (layout.rawCodePage) {
        case 0:
        case 437: layout.cp = rt::CodePage::Dos437; break;
        case 850: layout.cp = rt::CodePage::Dos850; break;
        case 1252: layout.cp = rt::CodePage::Windows1252; break;
        default:
          fail(path, QStringLiteral("Die Code-Seite %1 der Tabelle wird nicht unterstützt (437, 850, 1252).")
                         .arg(layout.rawCodePage));
      }
      if (layout.rawCodePage == 0) layout.rawCodePage = 437;
    } else {
      layout.cp = rt::CodePage::Dos437;
      layout.rawCodePage = 437;
    }

    // Field list, pointers, table name, field names.
    qint64 pos = v4 ? 0x78 : 0x58;
    const qint64 end = headerSize;
    if (pos + 2 * numFields > end) corrupt(path, QStringLiteral("Feldliste unvollständig"));
    std::vector<std::pair<int, int>> info;
    for (int i = 0; i < numFields; ++i, pos += 2) info.emplace_back(h[pos], h[pos + 1]);
    pos += 4 + 4 * qint64(numFields);
    const int nameLen = layout.fileVersionId >= 12 ? kTableNameV7 : kTableNameV4;
    if (pos + nameLen > end) corrupt(path, QStringLiteral("Tabellenname fehlt"));
    layout.tableName = QByteArray(reinterpret_cast<const char*>(h + pos), nameLen);
    layout.tableName.truncate(layout.tableName.indexOf('\0') < 0 ? nameLen : layout.tableName.indexOf('\0'));
    pos += nameLen;
    fields.clear();
    int total = 0;
    for (int i = 0; i < numFields; ++i) {
      const char* s = reinterpret_cast<const char*>(h + pos);
      const void* nul = std::memchr(s, 0, size_t(end - pos));
      if (!nul) corrupt(path, QStringLiteral("Feldname %1 unvollständig").arg(i + 1));
      const int len = int(static_cast<const char*>(nul) - s);
      FieldDef f;
      f.name = rt::decode(QByteArray(s, len), layout.cp);
      pos += len + 1;
      const auto [code, sz] = info[size_t(i)];
      if (f.name.isEmpty()) corrupt(path, QStringLiteral("Feld %1 ohne Namen").arg(i + 1));
      if (!knownType(quint8(code)))
        fail(path, QStringLiteral("%1: Der Feldtyp 0x%2 wird nicht unterstützt.")
                       .arg(fieldLabel(f))
                       .arg(code, 2, 16, QLatin1Char('0')));
      f.type = FieldType(code);
      bool ok = true;
      switch (f.type) {
        case FieldType::Alpha:
        case FieldType::Bytes: f.size = sz; ok = sz >= 1; break;
        case FieldType::Bcd: f.size = sz; ok = sz <= kMaxBcdDecimals; break;
        case FieldType::Memo:
        case FieldType::Blob:
        case FieldType::FmtMemo:
        case FieldType::Ole:
        case FieldType::Graphic: f.size = sz - 10; ok = sz >= 10; break;
        default: f.size = 0; ok = sz == recordBytes(f);
      }
      if (!ok) corrupt(path, QStringLiteral("%1 hat die Größe %2").arg(fieldLabel(f)).arg(sz));
      total += recordBytes(f);
      fields.push_back(f);
    }
    // The sort order name after the field numbers, when it is there.
    if (pos + 2 * numFields < end) {
      const char* s = reinterpret_cast<const char*>(h + pos + 2 * numFields);
      const void* nul = std::memchr(s, 0, size_t(end - pos - 2 * numFields));
      if (nul && nul != s) layout.sortOrderId = QByteArray(s, int(static_cast<const char*>(nul) - s));
    }
    if (total != recordSize)
      corrupt(path, QStringLiteral("Satzlänge %1, Felder zusammen %2").arg(recordSize).arg(total));
    const int blockSize = blockCode * 1024;
    if (recordSize + 6 > blockSize) corrupt(path, QStringLiteral("Satzlänge %1 größer als ein Block").arg(recordSize));
    offsets.resize(size_t(fields.size()));
    for (int i = 0, off = 0; i < fields.size(); ++i) {
      offsets[size_t(i)] = off;
      off += recordBytes(fields[i]);
    }

    // Blocks along the chain.
    if (numRecords > quint32(size / recordSize)) corrupt(path, QStringLiteral("%1 Datensätze angegeben").arg(numRecords));
    recs.clear();
    recs.reserve(qsizetype(numRecords) * recordSize);
    count = 0;
    std::vector<bool> seen(size_t(fileBlocks) + 1, false);
    int block = firstBlock;
    if (numRecords > 0 && block == 0) corrupt(path, QStringLiteral("kein Datenblock"));
    while (block != 0) {
      if (block > fileBlocks || seen[size_t(block)])
        corrupt(path, QStringLiteral("Blockverweis %1").arg(block));
      seen[size_t(block)] = true;
      const qint64 at = headerSize + qint64(block - 1) * blockSize;
      if (at + blockSize > size) corrupt(path, QStringLiteral("Block %1 abgeschnitten").arg(block));
      const uchar* b = h + at;
      const int last = les16(b + 4);
      int n = 0;
      if (last >= 0) {
        if (last % recordSize != 0 || 6 + last + recordSize > blockSize)
          corrupt(path, QStringLiteral("Block %1 mit Satzende %2").arg(block).arg(last));
        n = last / recordSize + 1;
      }
      if (qint64(count) + n > qint64(numRecords))
        corrupt(path, QStringLiteral("mehr Datensätze als die %1 im Kopf").arg(numRecords));
      recs.append(reinterpret_cast<const char*>(b + 6), qsizetype(n) * recordSize);
      count += n;
      block = le16(b);
    }
    if (quint32(count) != numRecords)
      corrupt(path, QStringLiteral("%1 Datensätze im Kopf, %2 in den Blöcken").arg(numRecords).arg(count));
  }

  void openMemo() {
    memoPath = rt::resolveCase(siblingPath(path, QStringLiteral("MB")));
    mbFd = ::open(encodeName(memoPath).constData(), O_RDONLY | O_CLOEXEC);
    if (mbFd < 0) {
      if (errno == ENOENT) fail(path, QStringLiteral("Die Memodatei „%1“ fehlt.").arg(memoPath));
      ioFail(memoPath, errno);
    }
    struct stat st {};
    if (::fstat(mbFd, &st) != 0) ioFail(memoPath, errno);
    mbSize = st.st_size;
    uchar head[3] = {};
    if (mbSize < kMbBlock || !preadFull(mbFd, reinterpret_cast<char*>(head), 3, 0, memoPath) || head[0] != 0)
      memoCorrupt(memoPath, QStringLiteral("Kopfblock"));
    if (::access(encodeName(memoPath).constData(), W_OK) != 0) fsReadOnly = true;
  }

  // ---- reading ----

  void ensureOpen() const {
    if (dropped) fail(path, QStringLiteral("Die Tabelle ist nicht mehr vorhanden."));
  }
  void checkRec(int rec) const {
    ensureOpen();
    if (rec < 0 || rec >= count)
      fail(path, QStringLiteral("Datensatz %1 existiert nicht (%2 Datensätze).").arg(rec + 1).arg(count));
  }
  void checkField(int field) const {
    if (field < 0 || field >= fields.size())
      fail(path, QStringLiteral("Feld Nummer %1 existiert nicht.").arg(field + 1));
  }
  const uchar* recordAt(int rec) const { return bytes(recs) + qsizetype(rec) * recordSize; }

  // Stored bytes of a BLOB field.
  QByteArray storedBlob(int rec, int field) const {
    const FieldDef& f = fields[field];
    const uchar* p = recordAt(rec) + offsets[size_t(field)];
    if (!pending.empty()) {
      const auto it = pending.find({ids[size_t(rec)], field});
      if (it != pending.end()) return it->second;
    }
    return readStoredBlob(mbFd, mbSize, memoPath, p, f.size, fieldLabel(f));
  }

  QVariant value(int rec, int field) const {
    const FieldDef& f = fields[field];
    if (isBlobType(f.type)) return codec::blobValue(f, storedBlob(rec, field), layout.cp);
    return codec::decode(f, recordAt(rec) + offsets[size_t(field)], layout.cp);
  }

  // ---- changing ----

  void ensureWritable() const {
    ensureOpen();
    if (keyed) throw PxError(QString::fromUtf8(kKeyedReadOnly).arg(path));
    if (writeProtected || fsReadOnly) fail(path, QStringLiteral("Die Tabelle ist schreibgeschützt."));
  }

  // Encodes a whole record into rb (recordSize bytes). With `rec` >= 0, a
  // BLOB whose value is unchanged keeps its bytes. New BLOBs that do not fit
  // their leader are returned in `blobs` by field.
  void encodeRecord(const QList<QVariant>& values, uchar* rb, int rec, std::map<int, QByteArray>& blobs,
                    bool fillAutoInc, quint32& autoInc) const {
    if (values.size() > fields.size())
      fail(path, QStringLiteral("%1 Werte für %2 Felder.").arg(values.size()).arg(fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
      const FieldDef& f = fields[i];
      uchar* dst = rb + offsets[size_t(i)];
      QVariant v = i < values.size() ? values[i] : QVariant();
      if (isBlobType(f.type)) {
        if (rec >= 0 && value(rec, i) == v) {
          std::memcpy(dst, recordAt(rec) + offsets[size_t(i)], size_t(recordBytes(f)));
          continue;
        }
        QByteArray data;
        const QString why = codec::blobBytes(f, v, layout.cp, data);
        if (!why.isEmpty()) fail(path, why);
        if (data.size() > kMaxBlob) fail(path, QStringLiteral("%1: Der Inhalt ist zu groß.").arg(fieldLabel(f)));
        if (f.type == FieldType::Graphic && !data.isEmpty()) data.prepend(QByteArray(8, '\0'));
        std::memset(dst, 0, size_t(recordBytes(f)));
        std::memcpy(dst, data.constData(), size_t(std::min<qsizetype>(data.size(), f.size)));
        put32(dst + f.size + 4, quint32(data.size()));
        if (data.size() > f.size) blobs[i] = data;
        continue;
      }
      if (f.type == FieldType::AutoInc && fillAutoInc && (!v.isValid() || v.isNull())) v = int(autoInc);
      const QString why = codec::encode(f, v, layout.cp, dst);
      if (!why.isEmpty()) fail(path, why);
      if (f.type == FieldType::AutoInc) {
        const QVariant stored = codec::decode(f, dst, layout.cp);
        if (stored.isValid() && stored.toLongLong() >= qint64(autoInc)) autoInc = quint32(stored.toLongLong() + 1);
      }
    }
  }

  void setPending(qint64 id, std::map<int, QByteArray>& blobs, const QList<int>& clearFields) {
    for (int f : clearFields) pending.erase({id, f});
    for (auto& [f, data] : blobs) {
      pending[{id, f}] = std::move(data);
      memoChanged = true;
    }
  }

  void begin() {
    auto s = std::make_unique<Saved>();
    s->recs = recs;
    s->count = count;
    s->ids = ids;
    s->nextId = nextId;
    s->pending = pending;
    s->memoChanged = memoChanged;
    s->dirty = dirty;
    s->autoInc = layout.autoInc;
    batch = std::move(s);
  }
  void rollback() {
    if (!batch) return;
    recs = std::move(batch->recs);
    count = batch->count;
    ids = std::move(batch->ids);
    nextId = batch->nextId;
    pending = std::move(batch->pending);
    memoChanged = batch->memoChanged;
    dirty = batch->dirty;
    layout.autoInc = batch->autoInc;
    batch.reset();
    ++generation;
  }

  // A single change outside a batch is a batch of one.
  template <class F>
  auto change(F&& f) {
    ensureWritable();
    const bool own = !batch;
    if (own) begin();
    try {
      auto result = f();
      ++generation;
      if (own) commit();
      return result;
    } catch (...) {
      if (own) rollback();
      throw;
    }
  }

  // ---- writing the files ----

  // Writes the in-memory table as new files and renames them in.
  void commit() {
    if (!dirty) {
      batch.reset();
      return;
    }
    WriteLock lock(path);
    recoverJournal(path);
    Stamp now;
    if (!stampOfPath(path, now) || !(now == stamp)) {
      // Another program replaced or changed the table: its rows must not be
      // lost under ours. Read it anew and refuse this change.
      batch.reset();
      try {
        load();
      } catch (const PxError&) {
      }
      fail(path, QStringLiteral("Die Tabelle wurde inzwischen von einem anderen Programm geändert und wird "
                                "neu gelesen; die Änderung wurde nicht gespeichert."));
    }
    writeReplacement(fields, layout);
    batch.reset();
  }

  // New .DB (and .MB when BLOBs changed or the structure did) from recs and
  // pending, then both renamed in through the journal. On return the object
  // describes the new files; recs hold the pointers of the new .MB.
  void writeReplacement(const QList<FieldDef>& newFields, const Layout& l) {
    bool anyBlob = false;
    for (const FieldDef& f : newFields) anyBlob = anyBlob || isBlobType(f.type);
    const QString mbTarget = siblingPath(path, QStringLiteral("MB"));
    const bool freshMemo = anyBlob && (memoChanged || mbFd < 0);
    TempFiles temps;
    QByteArray out = recs;  // pointer bytes rewritten below for a fresh .MB
    QString mbTmp;
    if (freshMemo) {
      mbTmp = temps.add(mbTarget);
      MbWriter mb(mbTmp);
      for (int r = 0; r < count; ++r) {
        for (int i = 0; i < newFields.size(); ++i) {
          const FieldDef& f = newFields[i];
          if (!isBlobType(f.type)) continue;
          uchar* ptr = bytes(out) + qsizetype(r) * recordSize + offsets[size_t(i)];
          const quint32 len = le32(ptr + f.size + 4);
          if (len <= quint32(f.size)) {
            put32(ptr + f.size, 0);
            continue;
          }
          mb.store(storedBlob(r, i), ptr + f.size);
        }
      }
      mb.finish();
    }
    const int blockSize = l.blockSizeCode * 1024;
    const int perBlock = (blockSize - 6) / recordSize;
    const int blocks = (count + perBlock - 1) / perBlock;
    if (blocks > 65535) fail(path, QStringLiteral("Die Tabelle ist voll."));
    Layout nl = l;
    nl.changeCount = quint8(l.changeCount + 1);
    const QString dbTmp = temps.add(path);
    {
      OutFile db(dbTmp);
      db.write(buildHeader(nl, newFields, recordSize, quint32(count), blocks));
      for (int b = 0; b < blocks; ++b) {
        QByteArray block(blockSize, '\0');
        uchar* p = bytes(block);
        const int first = b * perBlock;
        const int n = std::min(perBlock, count - first);
        put16(p, b + 1 < blocks ? quint32(b + 2) : 0);
        put16(p + 2, quint32(b));
        put16(p + 4, quint32(qint16((n - 1) * recordSize)));
        std::memcpy(p + 6, out.constData() + qsizetype(first) * recordSize, size_t(n) * size_t(recordSize));
        db.write(block);
      }
      db.finish();
    }
    std::vector<std::pair<QString, QString>> moves;
    if (freshMemo) moves.emplace_back(mbTmp, mbTarget);
    moves.emplace_back(dbTmp, path);
    writeJournal(path, moves);
    crashPoint("journal", temps, path);
    if (freshMemo) {
      renameOver(mbTmp, mbTarget);
      temps.committed(mbTmp);
      crashPoint("renamed", temps, path);
    }
    renameOver(dbTmp, path);
    temps.committed(dbTmp);
    if (!anyBlob && !memoPath.isEmpty()) removeFile(memoPath);
    syncFolder(path);
    removeFile(journalPath(path));

    // The object now describes the new files.
    layout = nl;
    fields = newFields;
    recs = out;
    pending.clear();
    memoChanged = false;
    dirty = false;
    Stamp s;
    if (stampOfPath(path, s)) stamp = s;
    if (freshMemo || !anyBlob) {
      closeMemo();
      memoPath.clear();
      if (anyBlob) openMemo();
    }
  }
};

// ---- registry -------------------------------------------------------------------

struct Registry {
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::map<QString, std::weak_ptr<PxFile>>& map() {
    static std::map<QString, std::weak_ptr<PxFile>> m;
    return m;
  }
  static std::shared_ptr<PxFile> find(const QString& key) {
    auto it = map().find(key);
    if (it == map().end()) return {};
    return it->second.lock();
  }
  static std::shared_ptr<PxFile> reload(const QString& key) {
    if (auto live = find(key)) {
      live->d->batch.reset();
      live->d->load();
      return live;
    }
    auto impl = std::make_unique<PxFile::Impl>();
    impl->path = key;
    impl->load();
    std::shared_ptr<PxFile> obj(new PxFile(std::move(impl)));
    for (auto it = map().begin(); it != map().end();)
      it = it->second.expired() ? map().erase(it) : std::next(it);
    map()[key] = obj;
    return obj;
  }
};

PxFile::PxFile(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
PxFile::~PxFile() = default;

QString PxFile::normalizePath(const QString& path) {
  QString p = path;
  if (QFileInfo(p).suffix().isEmpty()) p += QStringLiteral(".DB");
  p = rt::resolveCase(p);
  const QFileInfo fi(p);
  if (fi.exists()) {
    const QString canon = fi.canonicalFilePath();
    if (!canon.isEmpty()) return canon;
  }
  const QFileInfo dir(fi.absolutePath());
  const QString folder = dir.exists() ? dir.canonicalFilePath() : QDir::cleanPath(fi.absolutePath());
  return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + fi.fileName();
}

bool PxFile::exists(const QString& path) { return QFileInfo(normalizePath(path)).isFile(); }

QList<FieldDef> PxFile::checkedFields(const QList<FieldDef>& fields, Version version, const QString& path) {
  return checkFields(fields, int(version), rt::CodePage::Windows1252, path);
}

std::shared_ptr<PxFile> PxFile::open(const QString& path) {
  const QString key = normalizePath(path);
  std::lock_guard lock(Registry::mutex());
  if (auto live = Registry::find(key)) {
    Stamp now;
    const bool replaced = !stampOfPath(key, now) || !(now == live->d->stamp);
    if (live->d->dropped || (replaced && !live->d->batch)) live->d->load();
    return live;
  }
  return Registry::reload(key);
}

namespace {

// Removes what belongs to a table besides its .DB and .MB: the primary and
// secondary indexes and the validity checks, which would not fit a new table.
void removeCompanions(const QString& key) {
  const QFileInfo fi(key);
  const QString base = fi.completeBaseName();
  const QDir dir(fi.path());
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
    const QFileInfo other(name);
    if (other.completeBaseName().compare(base, Qt::CaseInsensitive) != 0) continue;
    const QString ext = other.suffix().toUpper();
    const bool index = ext == QLatin1String("PX") || ext == QLatin1String("VAL") ||
                       (ext.size() == 3 && (ext[0] == u'X' || ext[0] == u'Y') &&
                        (ext[1].isDigit() || ext[1] == u'G') && ext[2].isLetterOrNumber());
    if (index) removeFile(dir.filePath(name));
  }
}

}  // namespace

std::shared_ptr<PxFile> PxFile::create(const QString& path, const QList<FieldDef>& fields, Version version,
                                       rt::CodePage codePage) {
  const QString key = normalizePath(path);
  if (version == Version::V35) codePage = rt::CodePage::Dos437;
  const QList<FieldDef> checked = checkFields(fields, int(version), codePage, key);
  std::lock_guard lock(Registry::mutex());
  {
    WriteLock writer(key);
    recoverJournal(key);
    Impl n;
    n.path = key;
    n.layout.fileVersionId = int(version);
    n.layout.cp = codePage;
    n.layout.rawCodePage = codePageNumber(codePage);
    n.layout.tableName = rt::encode(QFileInfo(key).completeBaseName(), codePage);
    int size = 0;
    for (const FieldDef& f : checked) {
      n.offsets.push_back(size);
      size += recordBytes(f);
    }
    n.recordSize = size;
    n.layout.blockSizeCode = blockSizeCodeFor(size, 2);
    n.fields = checked;
    n.memoPath = QFileInfo::exists(siblingPath(key, QStringLiteral("MB"))) ? siblingPath(key, QStringLiteral("MB"))
                                                                          : QString();
    n.memoChanged = true;
    n.writeReplacement(checked, n.layout);
    removeCompanions(key);
  }
  return Registry::reload(key);
}

void PxFile::drop(const QString& path) {
  const QString key = normalizePath(path);
  std::lock_guard lock(Registry::mutex());
  if (!QFileInfo(key).isFile()) fail(key, QStringLiteral("Die Tabelle existiert nicht."));
  if (auto live = Registry::find(key)) {
    live->d->closeMemo();
    live->d->dropped = true;
    ++live->d->generation;
  }
  if (::unlink(encodeName(key).constData()) != 0) ioFail(key, errno);
  const QString mb = siblingPath(key, QStringLiteral("MB"));
  if (QFileInfo::exists(mb)) removeFile(mb);
  removeFile(journalPath(key));
  removeCompanions(key);
}

QString PxFile::path() const { return d->path; }
QString PxFile::memoPath() const { return d->memoPath; }
const QList<FieldDef>& PxFile::fields() const { return d->fields; }
int PxFile::recordCount() const { return d->count; }
int PxFile::fileVersionId() const { return d->layout.fileVersionId; }
rt::CodePage PxFile::codePage() const { return d->layout.cp; }
bool PxFile::isKeyed() const { return d->keyed; }
bool PxFile::isReadOnly() const { return d->keyed || d->writeProtected || d->fsReadOnly; }
quint64 PxFile::generation() const { return d->generation; }
bool PxFile::inBatch() const { return bool(d->batch); }

int PxFile::fieldIndex(const QString& name) const {
  for (int i = 0; i < d->fields.size(); ++i)
    if (d->fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant PxFile::value(int rec, int field) const {
  d->checkRec(rec);
  d->checkField(field);
  return d->value(rec, field);
}

QList<QVariant> PxFile::record(int rec) const {
  d->checkRec(rec);
  QList<QVariant> out;
  out.reserve(d->fields.size());
  for (int i = 0; i < d->fields.size(); ++i) out.push_back(d->value(rec, i));
  return out;
}

qint64 PxFile::recordId(int rec) const {
  d->checkRec(rec);
  return d->ids[size_t(rec)];
}

int PxFile::recordOfId(qint64 id) const {
  const auto it = std::lower_bound(d->ids.begin(), d->ids.end(), id);
  return it != d->ids.end() && *it == id ? int(it - d->ids.begin()) : -1;
}

int PxFile::append(const QList<QVariant>& values) {
  return d->change([&] {
    if (d->count >= 65535 * ((d->layout.blockSizeCode * 1024 - 6) / d->recordSize))
      fail(d->path, QStringLiteral("Die Tabelle ist voll."));
    QByteArray rb(d->recordSize, '\0');
    std::map<int, QByteArray> blobs;
    d->encodeRecord(values, bytes(rb), -1, blobs, true, d->layout.autoInc);
    const qint64 id = d->nextId++;
    d->recs.append(rb);
    d->ids.push_back(id);
    ++d->count;
    d->setPending(id, blobs, {});
    d->dirty = true;
    return d->count - 1;
  });
}

void PxFile::update(int rec, const QList<QVariant>& values) {
  d->change([&] {
    d->checkRec(rec);
    QByteArray rb(d->recordSize, '\0');
    std::map<int, QByteArray> blobs;
    d->encodeRecord(values, bytes(rb), rec, blobs, false, d->layout.autoInc);
    QList<int> changedBlobs;
    for (int i = 0; i < d->fields.size(); ++i)
      if (isBlobType(d->fields[i].type) &&
          std::memcmp(rb.constData() + d->offsets[size_t(i)], d->recordAt(rec) + d->offsets[size_t(i)],
                      size_t(recordBytes(d->fields[i]))) != 0)
        changedBlobs.push_back(i);
    for (int i : changedBlobs)
      if (!blobs.count(i)) d->memoChanged = true;  // now inline or blank: the old BLOB goes
    std::memcpy(d->recs.data() + qsizetype(rec) * d->recordSize, rb.constData(), size_t(d->recordSize));
    d->setPending(d->ids[size_t(rec)], blobs, changedBlobs);
    d->dirty = true;
    return 0;
  });
}

void PxFile::setValue(int rec, int field, const QVariant& value) {
  d->checkRec(rec);
  d->checkField(field);
  QList<QVariant> values = record(rec);
  values[field] = value;
  update(rec, values);
}

void PxFile::remove(int rec) {
  d->change([&] {
    d->checkRec(rec);
    const qint64 id = d->ids[size_t(rec)];
    for (int i = 0; i < d->fields.size(); ++i)
      if (isBlobType(d->fields[i].type) && d->pending.erase({id, i})) d->memoChanged = true;
    bool hadBlob = false;
    for (int i = 0; i < d->fields.size(); ++i)
      if (isBlobType(d->fields[i].type) &&
          le32(d->recordAt(rec) + d->offsets[size_t(i)] + d->fields[i].size + 4) > quint32(d->fields[i].size))
        hadBlob = true;
    if (hadBlob) d->memoChanged = true;
    d->recs.remove(qsizetype(rec) * d->recordSize, d->recordSize);
    d->ids.erase(d->ids.begin() + rec);
    --d->count;
    d->dirty = true;
    return 0;
  });
}

void PxFile::rebuild(const QList<FieldDef>& newFields) {
  d->ensureWritable();
  if (d->batch) fail(d->path, QStringLiteral("Die Struktur kann während einer Änderungsfolge nicht geändert werden."));
  const QList<FieldDef> fields = checkFields(newFields, d->layout.fileVersionId, d->layout.cp, d->path);
  std::lock_guard lock(Registry::mutex());
  Impl& o = *d;
  WriteLock writer(o.path);
  recoverJournal(o.path);
  Stamp now;
  if (!stampOfPath(o.path, now) || !(now == o.stamp)) {
    o.load();
    fail(o.path, QStringLiteral("Die Tabelle wurde inzwischen von einem anderen Programm geändert und wird "
                                "neu gelesen; die Struktur wurde nicht geändert."));
  }

  // The new table in a second object: rows converted by name, BLOBs in its
  // pending list, so the writer makes one fresh .MB for it.
  Impl n;
  n.path = o.path;
  n.layout = o.layout;
  n.fields = fields;
  int size = 0;
  for (const FieldDef& f : fields) {
    n.offsets.push_back(size);
    size += recordBytes(f);
  }
  n.recordSize = size;
  n.layout.blockSizeCode = blockSizeCodeFor(size, o.layout.blockSizeCode);
  n.count = o.count;
  n.ids = o.ids;
  n.nextId = o.nextId;
  n.memoPath = o.memoPath;
  n.memoChanged = true;
  n.recs = QByteArray(qsizetype(o.count) * size, '\0');
  std::vector<int> from(size_t(fields.size()), -1);
  for (int i = 0; i < fields.size(); ++i) from[size_t(i)] = fieldIndex(fields[i].name);
  for (int r = 0; r < o.count; ++r) {
    QList<QVariant> values;
    for (int i = 0; i < fields.size(); ++i) {
      const int src = from[size_t(i)];
      const bool sameType = src >= 0 && o.fields[src].type == fields[i].type;
      if (sameType && !isBlobType(fields[i].type) && recordBytes(o.fields[src]) == recordBytes(fields[i])) {
        std::memcpy(n.recs.data() + qsizetype(r) * size + n.offsets[size_t(i)],
                    o.recordAt(r) + o.offsets[size_t(src)], size_t(recordBytes(fields[i])));
        values.push_back(QVariant());
      } else if (src < 0 || (sameType && isBlobType(fields[i].type))) {
        values.push_back(QVariant());  // new field, or a BLOB copied as stored below
      } else {
        values.push_back(o.value(r, src));
      }
    }
    // Fields that changed (and all BLOBs) through their values.
    for (int i = 0; i < fields.size(); ++i) {
      const int src = from[size_t(i)];
      if (src < 0) continue;
      const FieldDef& f = fields[i];
      uchar* dst = bytes(n.recs) + qsizetype(r) * size + n.offsets[size_t(i)];
      if (isBlobType(f.type)) {
        QByteArray data;
        if (o.fields[src].type == f.type) {
          data = o.storedBlob(r, src);
        } else {
          const QString why = codec::blobBytes(f, values[i], o.layout.cp, data);
          if (!why.isEmpty()) fail(o.path, why);
        }
        std::memcpy(dst, data.constData(), size_t(std::min<qsizetype>(data.size(), f.size)));
        put32(dst + f.size + 4, quint32(data.size()));
        if (data.size() > f.size) n.pending[{n.ids[size_t(r)], i}] = data;
      } else if (values[i].isValid()) {
        const QString why = codec::encode(f, values[i], o.layout.cp, dst);
        if (!why.isEmpty())
          fail(o.path, QStringLiteral("Datensatz %1: %2 Die Struktur wurde nicht geändert.").arg(r + 1).arg(why));
      }
    }
  }
  n.writeReplacement(fields, n.layout);
  // The old object takes the new table's state.
  o.closeMemo();
  o.layout = n.layout;
  o.fields = n.fields;
  o.offsets = n.offsets;
  o.recordSize = n.recordSize;
  o.recs = n.recs;
  o.stamp = n.stamp;
  o.memoPath = n.memoPath;
  o.mbFd = n.mbFd;
  o.mbSize = n.mbSize;
  n.mbFd = -1;
  o.pending.clear();
  o.memoChanged = false;
  o.dirty = false;
  ++o.generation;
}

void PxFile::beginBatch() {
  d->ensureWritable();
  if (d->batch) fail(d->path, QStringLiteral("Eine Änderungsfolge läuft bereits."));
  d->begin();
}

void PxFile::commitBatch() {
  if (!d->batch) return;
  try {
    d->commit();
  } catch (...) {
    if (d->batch) d->rollback();
    throw;
  }
}

void PxFile::rollbackBatch() { d->rollback(); }

}  // namespace px

// dBASE table files: reading, write-through changes, replace-by-rename
// rebuilds, and the registry of shared open-file objects. The file format is
// written down in DbfFile.h.
#include "platform/dbf/DbfFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "platform/rt/Files.h"

namespace dbf {

namespace detail {
void (*failureHook)(const char* step) = nullptr;
}  // namespace detail

namespace {

enum class MemoKind { None, Db3, Db4 };

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr quint8 kVersionPlain = 0x03;
constexpr quint8 kVersionDb3Memo = 0x83;
constexpr quint8 kVersionDb4Memo = 0x8B;
constexpr quint8 kCodePageWin1252 = 0x03;
constexpr int kMemoPointerWidth = 10;

[[noreturn]] void fail(const QString& path, const QString& what) {
  throw DbfError(QStringLiteral("Tabelle „%1“: %2").arg(path, what));
}
[[noreturn]] void corrupt(const QString& path, const QString& what) {
  fail(path, QStringLiteral("Die Datei ist beschädigt (%1).").arg(what));
}
[[noreturn]] void ioFail(const QString& file, int err) {
  throw DbfError(QStringLiteral("Datei „%1“: I/O-Fehler %2 (%3)")
                     .arg(file)
                     .arg(rt::ioCodeFromErrno(err))
                     .arg(QString::fromLocal8Bit(std::strerror(err))));
}

quint16 le16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
quint32 le32(const uchar* p) {
  return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
void put16(char* p, quint32 v) {
  p[0] = char(v & 0xFF);
  p[1] = char((v >> 8) & 0xFF);
}
void put32(char* p, quint32 v) {
  for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

bool isMemoType(char t) { return t == 'M' || t == 'B' || t == 'G'; }

rt::CodePage codePageFromByte(quint8 b) {
  switch (b) {
    case 0x01: return rt::CodePage::Dos437;
    case 0x02: return rt::CodePage::Dos850;
    default: return rt::CodePage::Windows1252;
  }
}

// Reads exactly n bytes at off; false at end of file.
bool preadFull(int fd, char* buf, qint64 n, qint64 off, const QString& file) {
  while (n > 0) {
    const ssize_t r = ::pread(fd, buf, size_t(n), off);
    if (r < 0) {
      if (errno == EINTR) continue;
      ioFail(file, errno);
    }
    if (r == 0) return false;
    buf += r;
    n -= r;
    off += r;
  }
  return true;
}

void pwriteFull(int fd, const char* buf, qint64 n, qint64 off, const QString& file) {
  while (n > 0) {
    const ssize_t w = ::pwrite(fd, buf, size_t(n), off);
    if (w < 0) {
      if (errno == EINTR) continue;
      ioFail(file, errno);
    }
    if (w == 0) ioFail(file, ENOSPC);
    buf += w;
    n -= w;
    off += w;
  }
}

qint64 fileSize(int fd, const QString& file) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) ioFail(file, errno);
  return qint64(st.st_size);
}

// Sibling file with another extension: an existing one in any letter case,
// otherwise the extension in the letter case of the table's own.
QString siblingPath(const QString& dbfPath, const char* upperExt) {
  const QFileInfo fi(dbfPath);
  const QString base = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QLatin1Char('.');
  QString ext = QString::fromLatin1(upperExt);
  const QString wanted = base + ext;
  const QString found = rt::resolveCase(wanted);
  if (QFileInfo::exists(found)) return found;
  const QString own = fi.suffix();
  if (!own.isEmpty() && own == own.toLower()) ext = ext.toLower();
  return base + ext;
}

QString tempName(const QString& path) {
  static std::atomic<unsigned> counter{0};
  const QFileInfo fi(path);
  return fi.path() + QStringLiteral("/.") + fi.fileName() +
         QStringLiteral(".tmp%1-%2").arg(::getpid()).arg(counter++);
}

void removeFile(const QString& path) {
  if (!path.isEmpty()) ::unlink(QFile::encodeName(path).constData());
}

void renameOver(const QString& from, const QString& to) {
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    ioFail(to, errno);
}

// A file being written from the start, buffered; the temporary files of
// create, empty, rebuild and copy.
class OutFile {
 public:
  explicit OutFile(const QString& path) : path_(path) {
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) ioFail(path, errno);
  }
  ~OutFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  void write(const char* p, qint64 n) {
    if (buf_.size() + n > kBuffer) flush();
    if (n > kBuffer) {
      pwriteFull(fd_, p, n, pos_, path_);
      pos_ += n;
      return;
    }
    buf_.append(p, n);
  }
  void write(const QByteArray& b) { write(b.constData(), b.size()); }
  qint64 size() const { return pos_ + buf_.size(); }
  void flush() {
    if (buf_.isEmpty()) return;
    pwriteFull(fd_, buf_.constData(), buf_.size(), pos_, path_);
    pos_ += buf_.size();
    buf_.clear();
  }
  void patch(qint64 off, const char* p, qint64 n) {
    flush();
    pwriteFull(fd_, p, n, off, path_);
  }
  // Durable before it is renamed into place.
  void finish() {
    flush();
    if (::fsync(fd_) != 0) ioFail(path_, errno);
    if (::close(fd_) != 0) {
      fd_ = -1;
      ioFail(path_, errno);
    }
    fd_ = -1;
  }
  int fd() const { return fd_; }

 private:
  static constexpr qint64 kBuffer = 1 << 16;
  QString path_;
  int fd_ = -1;
  qint64 pos_ = 0;
  QByteArray buf_;
};

// Temporary files removed unless committed.
struct TempFiles {
  std::vector<QString> names;
  ~TempFiles() {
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

void runHook(const char* step) {
  if (detail::failureHook) detail::failureHook(step);
}

void stampDate(char* header) {
  // The local date costs a look at the time zone file; a header needs the
  // day only, so it is taken anew once a minute.
  static std::atomic<qint64> checkedAt{-1000};
  static std::atomic<qint64> julianDay{0};
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  if (now - checkedAt.load() >= 60 || now < checkedAt.load()) {
    julianDay = QDate::currentDate().toJulianDay();
    checkedAt = now;
  }
  const QDate today = QDate::fromJulianDay(julianDay.load());
  header[1] = char(std::clamp(today.year() - 1900, 0, 255));
  header[2] = char(today.month());
  header[3] = char(today.day());
}

QByteArray buildHeader(quint8 version, quint32 count, const QList<FieldDef>& fields,
                       int recordLength) {
  const int headerLength = kHeaderSize + kDescriptorSize * int(fields.size()) + 1;
  QByteArray h(headerLength, '\0');
  char* p = h.data();
  p[0] = char(version);
  stampDate(p);
  put32(p + 4, count);
  put16(p + 8, quint32(headerLength));
  put16(p + 10, quint32(recordLength));
  p[29] = char(kCodePageWin1252);
  int offset = 1;
  for (int i = 0; i < fields.size(); ++i) {
    char* d = p + kHeaderSize + kDescriptorSize * i;
    const QByteArray name = fields[i].name.toLatin1().left(kMaxFieldName);
    std::memcpy(d, name.constData(), size_t(name.size()));
    d[11] = fields[i].type;
    put32(d + 12, quint32(offset));
    const int len = fields[i].length;
    d[16] = char(len & 0xFF);
    d[17] = char(fields[i].type == 'C' ? (len >> 8) & 0xFF : fields[i].decimals);
    offset += len;
  }
  p[headerLength - 1] = 0x0D;
  return h;
}

int recordLengthOf(const QList<FieldDef>& fields) {
  int len = 1;
  for (const FieldDef& f : fields) len += f.length;
  return len;
}

bool anyMemo(const QList<FieldDef>& fields) {
  for (const FieldDef& f : fields)
    if (isMemoType(f.type)) return true;
  return false;
}

// Block 0 of a dBASE IV memo file.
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

// ---- value conversion ------------------------------------------------------

QString fieldLabel(const FieldDef& f) { return QStringLiteral("Feld %1").arg(f.name); }

[[noreturn]] void badValue(const QString& path, const FieldDef& f, const QVariant& v) {
  fail(path, QStringLiteral("%1: Der Wert „%2“ ist für ein Feld vom Typ %3 ungültig.")
                 .arg(fieldLabel(f), v.toString(), QString(QLatin1Char(f.type))));
}

bool isBlankVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  if (v.typeId() == QMetaType::QString) return v.toString().trimmed().isEmpty();
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().isEmpty();
  return false;
}

QString textOf(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("J") : QStringLiteral("N");
    default: return v.toString();
  }
}

// Fills dst (f.length bytes) for a non-memo field.
void encodePlain(const QString& path, const FieldDef& f, rt::CodePage cp, const QVariant& v,
                 char* dst) {
  std::memset(dst, ' ', size_t(f.length));
  if (isBlankVariant(v)) return;
  switch (f.type) {
    case 'C': {
      const QByteArray b = rt::encode(textOf(v), cp);
      std::memcpy(dst, b.constData(), size_t(std::min<qsizetype>(b.size(), f.length)));
      return;
    }
    case 'N':
    case 'F': {
      double d = 0;
      bool ok = true;
      if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        d = s.toDouble(&ok);
      } else if (v.typeId() == QMetaType::Bool) {
        d = v.toBool() ? 1 : 0;
      } else if (v.canConvert<double>()) {
        d = v.toDouble(&ok);
      } else {
        ok = false;
      }
      if (!ok || !std::isfinite(d)) badValue(path, f, v);
      const QByteArray s = QByteArray::number(d, 'f', f.decimals);
      if (s.size() > f.length)
        fail(path, QStringLiteral("%1: Der Wert %2 passt nicht in die Feldbreite %3.")
                       .arg(fieldLabel(f), QString::fromLatin1(s))
                       .arg(f.length));
      std::memcpy(dst + f.length - s.size(), s.constData(), size_t(s.size()));
      return;
    }
    case 'D': {
      QDate date;
      if (v.typeId() == QMetaType::QDate)
        date = v.toDate();
      else if (v.typeId() == QMetaType::QDateTime)
        date = v.toDateTime().date();
      else if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        date = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
        if (!date.isValid()) date = QDate::fromString(s, Qt::ISODate);
        if (!date.isValid()) date = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
      }
      if (!date.isValid() || date.year() < 1 || date.year() > 9999) badValue(path, f, v);
      const QByteArray s = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
      std::memcpy(dst, s.constData(), 8);
      return;
    }
    case 'L': {
      bool b = false;
      if (v.typeId() == QMetaType::Bool) {
        b = v.toBool();
      } else if (v.typeId() == QMetaType::QString) {
        const QChar c = v.toString().trimmed().at(0).toUpper();
        if (c == QLatin1Char('T') || c == QLatin1Char('Y') || c == QLatin1Char('J'))
          b = true;
        else if (c == QLatin1Char('F') || c == QLatin1Char('N'))
          b = false;
        else
          badValue(path, f, v);
      } else if (v.canConvert<double>()) {
        b = v.toDouble() != 0;
      } else {
        badValue(path, f, v);
      }
      dst[0] = b ? 'T' : 'F';
      return;
    }
    default: badValue(path, f, v);
  }
}

// The bytes a memo field stores for v; empty means "no memo".
QByteArray memoBytes(const FieldDef& f, rt::CodePage cp, const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
  if (f.type == 'M' || v.typeId() == QMetaType::QString) return rt::encode(textOf(v), cp);
  return v.toByteArray();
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

// Checks the limits on one field list; names upper case, fixed lengths set.
// Field names are German words cut to size (the evaluation names result columns
// after anchor and assignment words), so the letters of the Latin-1 range
// count as letters: "BÄR" is a name. Upper case as in the code page itself:
// ß and ÿ have no capital there and stay.
bool isNameLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
         (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7);
}

QString upperFieldName(const QString& name) {
  QString out = name;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = QChar(char16_t(u - 0x20));
  }
  return out;
}

QList<FieldDef> checkFields(const QList<FieldDef>& in, const QString& path) {
  if (in.isEmpty()) fail(path, QStringLiteral("Eine Tabelle braucht mindestens ein Feld."));
  if (in.size() > kMaxFields)
    fail(path, QStringLiteral("Zu viele Felder (%1): höchstens %2 Felder je Tabelle.")
                   .arg(in.size())
                   .arg(kMaxFields));
  QList<FieldDef> out;
  out.reserve(in.size());
  for (FieldDef f : in) {
    const QString name = f.name;
    bool ok = !name.isEmpty() && name.size() <= kMaxFieldName && isNameLetter(name.at(0));
    for (QChar c : name)
      if (!(isNameLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')))
        ok = false;
    if (!ok)
      fail(path, QStringLiteral("Ungültiger Feldname „%1“: höchstens %2 Zeichen, nur Buchstaben, "
                                "Ziffern und „_“, zuerst ein Buchstabe.")
                     .arg(name)
                     .arg(kMaxFieldName));
    f.name = upperFieldName(name);
    for (const FieldDef& prev : out)
      if (prev.name == f.name) fail(path, QStringLiteral("Der Feldname %1 kommt doppelt vor.").arg(f.name));
    switch (f.type) {
      case 'C':
        if (f.length < 1 || f.length > kMaxCharLength)
          fail(path, QStringLiteral("%1: Textfelder sind 1 bis %2 Zeichen breit (angegeben: %3).")
                         .arg(fieldLabel(f))
                         .arg(kMaxCharLength)
                         .arg(f.length));
        f.decimals = 0;
        break;
      case 'N':
      case 'F':
        if (f.length < 1 || f.length > kMaxNumLength)
          fail(path, QStringLiteral("%1: Zahlenfelder sind 1 bis %2 Stellen breit (angegeben: %3).")
                         .arg(fieldLabel(f))
                         .arg(kMaxNumLength)
                         .arg(f.length));
        if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2))
          fail(path, QStringLiteral("%1: %2 Nachkommastellen passen nicht in die Breite %3 "
                                    "(höchstens Breite - 2).")
                         .arg(fieldLabel(f))
                         .arg(f.decimals)
                         .arg(f.length));
        break;
      case 'D': f.length = 8; f.decimals = 0; break;
      case 'L': f.length = 1; f.decimals = 0; break;
      case 'M':
      case 'B':
      case 'G': f.length = kMemoPointerWidth; f.decimals = 0; break;
      default:
        fail(path, QStringLiteral("%1: Der Feldtyp „%2“ wird nicht unterstützt (C, N, F, D, L, M, B, G).")
                       .arg(fieldLabel(f), QString(QLatin1Char(f.type))));
    }
    out.push_back(f);
  }
  const int rl = recordLengthOf(out);
  if (rl > kMaxRecordLength)
    fail(path, QStringLiteral("Der Datensatz ist %1 Bytes lang: höchstens %2 Bytes je Datensatz.")
                   .arg(rl)
                   .arg(kMaxRecordLength));
  return out;
}

}  // namespace

// ---- the open file ---------------------------------------------------------

struct DbfFile::Impl {
  QString path;
  QString memoPath;
  int fd = -1;
  int memoFd = -1;
  bool readOnly = false;
  bool dropped = false;

  QByteArray header;  // the first 32 bytes, as on disk
  quint8 version = kVersionPlain;
  rt::CodePage cp = rt::CodePage::Windows1252;
  int headerLength = 0;
  int recordLength = 0;
  quint32 count = 0;
  QList<FieldDef> fields;
  std::vector<int> offsets;

  MemoKind memoKind = MemoKind::None;
  quint32 blockSize = kMemoBlockSize;
  quint32 memoNext = 1;
  qint64 memoSize = 0;

  quint64 generation = 0;
  mutable qint64 cacheRec = -1;
  mutable QByteArray cacheBuf;
  mutable std::vector<qint64> memoGuess;
  // Read-ahead for scans: filled only when records, or memos, are read in
  // file order, so random access reads no more than it needs. Dropped on
  // every change.
  static constexpr qint64 kWindow = 1 << 16;
  mutable QByteArray recWin;
  mutable qint64 recWinStart = -1;
  mutable qint64 recWinCount = 0;
  mutable QByteArray memoWin;
  mutable qint64 memoWinOff = -1;
  mutable qint64 memoLastEnd = -1;

  ~Impl() { close(); }

  void close() {
    if (fd >= 0) ::close(fd);
    if (memoFd >= 0) ::close(memoFd);
    fd = memoFd = -1;
    dropWindows();
  }

  void dropWindows() const {
    cacheRec = -1;
    recWinStart = -1;
    recWinCount = 0;
    memoWinOff = -1;
    memoLastEnd = -1;
  }

  static int openFd(const QString& file, bool& readOnly) {
    const QByteArray name = QFile::encodeName(file);
    int f = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (f < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
      f = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
      if (f >= 0) readOnly = true;
    }
    return f;
  }

  // (Re)reads the table at `path`. On failure the object is left closed.
  void load() {
    close();
    dropped = false;
    readOnly = false;
    fields.clear();
    offsets.clear();
    memoKind = MemoKind::None;
    memoPath.clear();
    try {
      loadUnguarded();
    } catch (...) {
      close();
      fields.clear();
      dropped = true;
      throw;
    }
    ++generation;
  }

  void loadUnguarded() {
    fd = openFd(path, readOnly);
    if (fd < 0) {
      if (errno == ENOENT) fail(path, QStringLiteral("Die Tabelle existiert nicht."));
      ioFail(path, errno);
    }
    const qint64 size = fileSize(fd, path);
    if (size < kHeaderSize) corrupt(path, QStringLiteral("Dateikopf unvollständig"));
    header.resize(kHeaderSize);
    if (!preadFull(fd, header.data(), kHeaderSize, 0, path))
      corrupt(path, QStringLiteral("Dateikopf unvollständig"));
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    version = h[0];
    switch (version) {
      case 0x03: case 0x83: case 0x8B: case 0x8E: case 0x30: case 0x31: case 0xF5: break;
      default:
        fail(path, QStringLiteral("Keine lesbare dBASE-Tabelle (Kennung 0x%1).")
                       .arg(uint(version), 2, 16, QLatin1Char('0')));
    }
    count = le32(h + 4);
    headerLength = le16(h + 8);
    recordLength = le16(h + 10);
    cp = codePageFromByte(h[29]);
    if (headerLength < kHeaderSize + 1 || headerLength > size)
      corrupt(path, QStringLiteral("Kopflänge %1").arg(headerLength));
    if (recordLength < 2) corrupt(path, QStringLiteral("Satzlänge %1").arg(recordLength));
    if (count > quint32(std::numeric_limits<int>::max()) ||
        qint64(headerLength) + qint64(count) * recordLength > size)
      corrupt(path, QStringLiteral("abgeschnitten: %1 Datensätze angegeben").arg(count));

    QByteArray desc(headerLength - kHeaderSize, '\0');
    if (!preadFull(fd, desc.data(), desc.size(), kHeaderSize, path))
      corrupt(path, QStringLiteral("Feldbeschreibungen unvollständig"));
    const auto* dp = reinterpret_cast<const uchar*>(desc.constData());
    std::vector<int> cHigh;
    for (qsizetype pos = 0; pos < desc.size() && dp[pos] != 0x0D; pos += kDescriptorSize) {
      if (pos + kDescriptorSize > desc.size())
        corrupt(path, QStringLiteral("Feldbeschreibung %1 unvollständig").arg(fields.size() + 1));
      const uchar* d = dp + pos;
      QByteArray rawName(reinterpret_cast<const char*>(d), 11);
      const int nul = rawName.indexOf('\0');
      if (nul >= 0) rawName.truncate(nul);
      FieldDef f;
      f.name = upperFieldName(QString::fromLatin1(rawName).trimmed());
      f.type = char(d[11]);
      f.length = d[16];
      f.decimals = d[17];
      if (f.name.isEmpty())
        corrupt(path, QStringLiteral("Feld %1 ohne Namen").arg(fields.size() + 1));
      if (std::memchr("CNFDLMBG", f.type, 8) == nullptr)
        fail(path, QStringLiteral("%1: Der Feldtyp „%2“ wird nicht unterstützt.")
                       .arg(fieldLabel(f), QString(QLatin1Char(f.type))));
      if (f.length == 0) corrupt(path, QStringLiteral("%1 hat die Länge 0").arg(fieldLabel(f)));
      if (isMemoType(f.type) && f.length != 4 && f.length != kMemoPointerWidth)
        corrupt(path, QStringLiteral("%1 hat die Länge %2").arg(fieldLabel(f)).arg(f.length));
      if (f.type == 'D' && f.length != 8)
        corrupt(path, QStringLiteral("%1 hat die Länge %2").arg(fieldLabel(f)).arg(f.length));
      cHigh.push_back(f.type == 'C' ? f.decimals : 0);
      if (f.type == 'C') f.decimals = 0;
      fields.push_back(f);
      if (fields.size() > 4096) corrupt(path, QStringLiteral("zu viele Felder"));
    }
    if (fields.isEmpty()) corrupt(path, QStringLiteral("keine Felder"));
    int sum = recordLengthOf(fields);
    if (sum != recordLength) {
      // Some writers keep the high byte of a long text field's length in the
      // decimal count; take it when that makes the record length agree.
      int wide = sum;
      for (size_t i = 0; i < cHigh.size(); ++i) wide += 256 * cHigh[i];
      if (wide == recordLength) {
        for (int i = 0; i < fields.size(); ++i) fields[i].length += 256 * cHigh[size_t(i)];
        sum = wide;
      }
    }
    if (sum > recordLength)
      corrupt(path, QStringLiteral("Felder länger als der Datensatz (%1 > %2)").arg(sum).arg(recordLength));
    offsets.resize(size_t(fields.size()));
    int off = 1;
    for (int i = 0; i < fields.size(); ++i) {
      offsets[size_t(i)] = off;
      off += fields[i].length;
    }
    memoGuess.assign(size_t(fields.size()), 512);
    if (anyMemo(fields)) openMemo();
  }

  void openMemo() {
    if (version == 0x30 || version == 0x31 || version == 0xF5)
      fail(path, QStringLiteral("Memodateien im FoxPro-Format werden nicht unterstützt."));
    memoPath = siblingPath(path, "DBT");
    bool ro = false;
    memoFd = openFd(memoPath, ro);
    if (memoFd < 0) {
      if (errno == ENOENT) fail(path, QStringLiteral("Die Memodatei „%1“ fehlt.").arg(memoPath));
      ioFail(memoPath, errno);
    }
    readOnly = readOnly || ro;
    memoSize = fileSize(memoFd, memoPath);
    uchar mh[22] = {};
    if (memoSize < qint64(sizeof mh) ||
        !preadFull(memoFd, reinterpret_cast<char*>(mh), sizeof mh, 0, memoPath))
      fail(path, QStringLiteral("Die Memodatei „%1“ ist beschädigt (Kopf unvollständig).").arg(memoPath));
    if (version == kVersionDb3Memo) {
      memoKind = MemoKind::Db3;
      blockSize = kMemoBlockSize;
    } else {
      memoKind = MemoKind::Db4;
      blockSize = le16(mh + 20);
      if (blockSize == 0) blockSize = kMemoBlockSize;
      if (blockSize < 32)
        fail(path, QStringLiteral("Die Memodatei „%1“ ist beschädigt (Blockgröße %2).")
                       .arg(memoPath)
                       .arg(blockSize));
    }
    // New memos go after the last block in the file, whatever the header's
    // "next free block" says: that never overwrites a live memo, and a damaged
    // value cannot send a write far past the end of the file.
    const qint64 used = (memoSize + blockSize - 1) / blockSize;
    if (used > 999999999) fail(path, QStringLiteral("Die Memodatei „%1“ ist zu groß.").arg(memoPath));
    memoNext = quint32(std::max<qint64>(1, used));
  }

  void ensureOpen() const {
    if (fd < 0) fail(path, QStringLiteral("Die Tabelle ist nicht mehr vorhanden."));
  }
  void ensureWritable() const {
    ensureOpen();
    if (readOnly) fail(path, QStringLiteral("Die Tabelle ist schreibgeschützt."));
  }
  void checkRec(int rec) const {
    ensureOpen();
    if (rec < 0 || quint32(rec) >= count)
      fail(path, QStringLiteral("Datensatz %1 existiert nicht (%2 Datensätze).").arg(rec + 1).arg(count));
  }
  void checkField(int field) const {
    if (field < 0 || field >= fields.size())
      fail(path, QStringLiteral("Feld Nummer %1 existiert nicht.").arg(field + 1));
  }

  qint64 recordOffset(qint64 rec) const { return headerLength + rec * recordLength; }

  const QByteArray& recordBytes(int rec) const {
    checkRec(rec);
    if (cacheRec == rec) return cacheBuf;
    cacheBuf.resize(recordLength);
    const bool inWindow = recWinStart >= 0 && rec >= recWinStart && rec < recWinStart + recWinCount;
    if (!inWindow && cacheRec >= 0 && rec == cacheRec + 1) {
      const qint64 n = std::min<qint64>(std::max<qint64>(1, kWindow / recordLength), qint64(count) - rec);
      recWin.resize(n * recordLength);
      recWinStart = -1;
      if (preadFull(fd, recWin.data(), recWin.size(), recordOffset(rec), path)) {
        recWinStart = rec;
        recWinCount = n;
      }
    }
    if (recWinStart >= 0 && rec >= recWinStart && rec < recWinStart + recWinCount) {
      std::memcpy(cacheBuf.data(), recWin.constData() + (rec - recWinStart) * recordLength,
                  size_t(recordLength));
    } else if (!preadFull(fd, cacheBuf.data(), recordLength, recordOffset(rec), path)) {
      cacheRec = -1;
      corrupt(path, QStringLiteral("Datensatz %1 unvollständig").arg(rec + 1));
    }
    cacheRec = rec;
    return cacheBuf;
  }

  quint32 memoPointer(const char* p, int length, const FieldDef& f, int rec) const {
    if (length == 4) return le32(reinterpret_cast<const uchar*>(p));
    quint64 n = 0;
    bool any = false;
    for (int i = 0; i < length; ++i) {
      const char c = p[i];
      if (c == ' ' || c == '\0') {
        if (any) {
          // Trailing blanks after the digits are fine; digits again are not.
          for (int j = i; j < length; ++j)
            if (p[j] != ' ' && p[j] != '\0') badPointer(f, rec);
          break;
        }
        continue;
      }
      if (c < '0' || c > '9') badPointer(f, rec);
      any = true;
      n = n * 10 + quint64(c - '0');
      if (n > 0xFFFFFFFFull) badPointer(f, rec);
    }
    return quint32(n);
  }
  [[noreturn]] void badPointer(const FieldDef& f, int rec) const {
    corrupt(path, QStringLiteral("%1 in Datensatz %2: ungültiger Memoverweis").arg(fieldLabel(f)).arg(rec + 1));
  }

  [[noreturn]] void badFieldContent(const FieldDef& f, int rec, const char* p, int len) const {
    corrupt(path, QStringLiteral("%1 in Datensatz %2: ungültiger Inhalt „%3“")
                      .arg(fieldLabel(f))
                      .arg(rec + 1)
                      .arg(QString::fromLatin1(p, len).trimmed()));
  }

  [[noreturn]] void badMemo(quint32 block) const {
    fail(path, QStringLiteral("Die Memodatei „%1“ ist beschädigt (Block %2).").arg(memoPath).arg(block));
  }

  // Bytes of the memo that starts at `block`.
  QByteArray readMemo(quint32 block, int field) const {
    const qint64 off = qint64(block) * blockSize;
    if (block == 0 || off >= memoSize) badMemo(block);
    if (memoKind == MemoKind::Db4) {
      // A memo right after the last one read comes from the read-ahead window.
      const bool sequential = memoLastEnd >= 0 && off >= memoLastEnd && off - memoLastEnd < 2 * qint64(blockSize);
      if (const char* h = memoWindow(off, 8, sequential)) {
        const auto* b = reinterpret_cast<const uchar*>(h);
        if (b[0] == 0xFF && b[1] == 0xFF && b[2] == 0x08 && b[3] == 0x00) {
          const quint32 total = le32(b + 4);
          if (total < 8 || off + qint64(total) > memoSize) badMemo(block);
          if (const char* p = memoWindow(off, total, true)) {
            memoLastEnd = off + total;
            return QByteArray(p + 8, qint64(total) - 8);
          }
        }
      }
      // One read fetches the header and, most of the time, the whole memo: the
      // guess is the length last seen in this field.
      const qint64 want = std::min<qint64>(memoSize - off, 8 + memoGuess[size_t(field)]);
      QByteArray buf(want, Qt::Uninitialized);
      if (!preadFull(memoFd, buf.data(), want, off, memoPath)) badMemo(block);
      const auto* b = reinterpret_cast<const uchar*>(buf.constData());
      if (want >= 8 && b[0] == 0xFF && b[1] == 0xFF && b[2] == 0x08 && b[3] == 0x00) {
        const quint32 total = le32(b + 4);
        if (total < 8 || off + qint64(total) > memoSize) badMemo(block);
        const qint64 len = qint64(total) - 8;
        memoGuess[size_t(field)] = len + 2;
        memoLastEnd = off + total;
        if (len <= want - 8) return buf.mid(8, len);
        QByteArray out(len, Qt::Uninitialized);
        std::memcpy(out.data(), buf.constData() + 8, size_t(want - 8));
        if (!preadFull(memoFd, out.data() + (want - 8), len - (want - 8), off + want, memoPath))
          badMemo(block);
        return out;
      }
    }
    // dBASE III: the text ends at the first 0x1A (or at the end of the file).
    QByteArray out;
    qint64 pos = off;
    while (pos < memoSize) {
      const qint64 n = std::min<qint64>(blockSize, memoSize - pos);
      QByteArray chunk(n, Qt::Uninitialized);
      if (!preadFull(memoFd, chunk.data(), n, pos, memoPath)) break;
      const int end = chunk.indexOf('\x1A');
      if (end >= 0) {
        out += chunk.left(end);
        return out;
      }
      out += chunk;
      pos += n;
    }
    return out;
  }

  // Bytes [off, off + n) of the memo file from the window; with `fill` the
  // window is read anew from off when it does not hold them. Null otherwise.
  const char* memoWindow(qint64 off, qint64 n, bool fill) const {
    if (memoWinOff >= 0 && off >= memoWinOff && off + n <= memoWinOff + memoWin.size())
      return memoWin.constData() + (off - memoWinOff);
    if (!fill || off + n > memoSize) return nullptr;
    const qint64 want = std::min<qint64>(memoSize - off, std::max<qint64>(n, kWindow));
    memoWin.resize(want);
    memoWinOff = -1;
    if (!preadFull(memoFd, memoWin.data(), want, off, memoPath)) return nullptr;
    memoWinOff = off;
    return memoWin.constData();
  }

  QVariant decode(const QByteArray& rb, int field, int rec) const {
    const FieldDef& f = fields[field];
    const char* p = rb.constData() + offsets[size_t(field)];
    const int len = f.length;
    auto blank = [&] {
      for (int i = 0; i < len; ++i)
        if (p[i] != ' ' && p[i] != '\0') return false;
      return true;
    };
    auto badContent = [&] { badFieldContent(f, rec, p, len); };
    switch (f.type) {
      case 'C': {
        int n = len;
        while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
        return rt::decode(QByteArray(p, n), cp);
      }
      case 'N':
      case 'F': {
        if (blank()) return {};
        QByteArray s = QByteArray(p, len).trimmed();
        // dBASE fills a field with '*' when the value did not fit its width:
        // there is no value to read.
        if (s.count('*') == s.size()) return {};
        s.replace(',', '.');
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok || !std::isfinite(d)) badContent();
        return d;
      }
      case 'D': {
        if (blank()) return {};
        bool zeros = true;
        for (int i = 0; i < len; ++i)
          if (p[i] != '0' && p[i] != ' ') zeros = false;
        if (zeros) return {};
        for (int i = 0; i < 8; ++i)
          if (p[i] < '0' || p[i] > '9') badContent();
        auto num = [&](int from, int n) {
          int v = 0;
          for (int i = from; i < from + n; ++i) v = v * 10 + (p[i] - '0');
          return v;
        };
        const QDate date(num(0, 4), num(4, 2), num(6, 2));
        if (!date.isValid()) badContent();
        return date;
      }
      case 'L':
        switch (p[0]) {
          case 'T': case 't': case 'Y': case 'y': case 'J': case 'j': return true;
          case 'F': case 'f': case 'N': case 'n': return false;
          case ' ': case '?': case '\0': return {};
          default: badFieldContent(f, rec, p, len);
        }
      default: {  // M, B, G
        const quint32 block = memoPointer(p, len, f, rec);
        if (block == 0) return {};
        const QByteArray bytes = readMemo(block, field);
        if (f.type == 'M') return rt::decode(bytes, cp);
        return bytes;
      }
    }
  }

  // ---- writing ----

  quint32 writeMemo(const QByteArray& data, const FieldDef& f) {
    if (memoKind == MemoKind::Db3 && f.type != 'M' && data.contains('\x1A'))
      fail(path, QStringLiteral("%1: Binärdaten lassen sich in einer dBASE-III-Memodatei nicht speichern.")
                     .arg(fieldLabel(f)));
    QByteArray stored = data;
    if (memoKind == MemoKind::Db3) {
      const int end = stored.indexOf('\x1A');
      if (end >= 0) stored.truncate(end);
    }
    const QByteArray blocks = memoBlocks(memoKind, stored, blockSize);
    const quint64 first = memoNext;
    const quint64 next = first + quint64(blocks.size()) / blockSize;
    if (next > 999999999ull) fail(path, QStringLiteral("Die Memodatei ist voll."));
    dropWindows();
    pwriteFull(memoFd, blocks.constData(), blocks.size(), qint64(first) * blockSize, memoPath);
    char nf[4];
    put32(nf, quint32(next));
    pwriteFull(memoFd, nf, 4, 0, memoPath);
    memoNext = quint32(next);
    memoSize = std::max<qint64>(memoSize, qint64(next) * blockSize);
    return quint32(first);
  }

  // Encodes `values` into rb (a full record). Plain fields first, so that a
  // bad value stops the write before any memo block is written. With `old`,
  // a memo whose bytes are unchanged keeps its block.
  void encodeRecord(const QList<QVariant>& values, QByteArray& rb, const QByteArray* old, int rec) {
    if (values.size() > fields.size())
      fail(path, QStringLiteral("%1 Werte für %2 Felder.").arg(values.size()).arg(fields.size()));
    for (int i = 0; i < fields.size(); ++i)
      if (!isMemoType(fields[i].type))
        encodePlain(path, fields[i], cp, i < values.size() ? values[i] : QVariant(),
                    rb.data() + offsets[size_t(i)]);
    for (int i = 0; i < fields.size(); ++i)
      if (isMemoType(fields[i].type)) writeMemoField(i, i < values.size() ? values[i] : QVariant(), rb, old, rec);
  }

  void writeMemoField(int i, const QVariant& v, QByteArray& rb, const QByteArray* old, int rec) {
    const FieldDef& f = fields[i];
    char* dst = rb.data() + offsets[size_t(i)];
    const QByteArray bytes = memoBytes(f, cp, v);
    if (old) {
      const char* op = old->constData() + offsets[size_t(i)];
      const quint32 oldBlock = memoPointer(op, f.length, f, rec);
      if ((oldBlock == 0 && bytes.isEmpty()) || (oldBlock != 0 && !bytes.isEmpty() && readMemo(oldBlock, i) == bytes)) {
        std::memcpy(dst, op, size_t(f.length));
        return;
      }
    }
    putMemoPointer(dst, f.length, bytes.isEmpty() ? 0 : writeMemo(bytes, f));
  }

  // Header after a change: date, count, and the production-index flag
  // cleared (the .MDX is not kept up to date).
  void writeHeader() {
    stampDate(header.data());
    put32(header.data() + 4, count);
    header[28] = 0;
    pwriteFull(fd, header.constData(), kHeaderSize, 0, path);
  }

  void changed() {
    dropWindows();
    ++generation;
  }

  void writeRecord(int rec, const QByteArray& rb) {
    pwriteFull(fd, rb.constData(), recordLength, recordOffset(rec), path);
  }
};

// ---- registry ---------------------------------------------------------------

struct Registry {
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::map<QString, std::weak_ptr<DbfFile>>& map() {
    static std::map<QString, std::weak_ptr<DbfFile>> m;
    return m;
  }
  // Live object for key, or null. Caller holds the mutex.
  static std::shared_ptr<DbfFile> find(const QString& key) {
    auto it = map().find(key);
    if (it == map().end()) return {};
    return it->second.lock();
  }
  // The object for key, loaded from disk: the registered one reloaded in
  // place, or a new one. Caller holds the mutex.
  static std::shared_ptr<DbfFile> reload(const QString& key) {
    if (auto live = find(key)) {
      live->d->load();
      return live;
    }
    auto impl = std::make_unique<DbfFile::Impl>();
    impl->path = key;
    impl->load();
    std::shared_ptr<DbfFile> obj(new DbfFile(std::move(impl)));
    for (auto it = map().begin(); it != map().end();)
      it = it->second.expired() ? map().erase(it) : std::next(it);
    map()[key] = obj;
    return obj;
  }
  static void closeIfOpen(const QString& key) {
    if (auto live = find(key)) {
      live->d->close();
      live->d->dropped = true;
      live->d->changed();
    }
  }
};

DbfFile::DbfFile(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
DbfFile::~DbfFile() = default;

QString DbfFile::normalizePath(const QString& path) {
  QString p = path;
  if (QFileInfo(p).suffix().isEmpty()) p += QStringLiteral(".DBF");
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

bool DbfFile::exists(const QString& path) {
  return QFileInfo(normalizePath(path)).isFile();
}

QList<FieldDef> DbfFile::checkedFields(const QList<FieldDef>& fields, const QString& path) {
  return checkFields(fields, path);
}

std::shared_ptr<DbfFile> DbfFile::open(const QString& path) {
  const QString key = normalizePath(path);
  std::lock_guard lock(Registry::mutex());
  if (auto live = Registry::find(key)) {
    if (live->d->dropped) live->d->load();
    return live;
  }
  return Registry::reload(key);
}

namespace {

// Writes a new empty table into temporary files and renames it over `key`.
// The .DBF is renamed first: an empty table fits any memo file beside it.
void writeEmptyTable(const QString& key, const QList<FieldDef>& fields, const char* step) {
  const bool memo = anyMemo(fields);
  const QString memoPath = siblingPath(key, "DBT");
  TempFiles temps;
  const QString dbfTmp = temps.add(key);
  {
    OutFile out(dbfTmp);
    out.write(buildHeader(memo ? kVersionDb4Memo : kVersionPlain, 0, fields, recordLengthOf(fields)));
    out.write("\x1A", 1);
    out.finish();
  }
  QString dbtTmp;
  if (memo) {
    dbtTmp = temps.add(memoPath);
    OutFile out(dbtTmp);
    out.write(db4MemoHeader(1, kMemoBlockSize, key));
    out.finish();
  }
  runHook(step);
  renameOver(dbfTmp, key);
  temps.committed(dbfTmp);
  if (memo) {
    renameOver(dbtTmp, memoPath);
    temps.committed(dbtTmp);
  } else {
    removeFile(rt::resolveCase(memoPath));
  }
  const QString mdx = siblingPath(key, "MDX");
  if (QFileInfo::exists(mdx)) removeFile(mdx);
}

}  // namespace

std::shared_ptr<DbfFile> DbfFile::create(const QString& path, const QList<FieldDef>& fields) {
  const QString key = normalizePath(path);
  const QList<FieldDef> checked = checkFields(fields, key);
  std::lock_guard lock(Registry::mutex());
  writeEmptyTable(key, checked, "create");
  return Registry::reload(key);
}

void DbfFile::drop(const QString& path) {
  const QString key = normalizePath(path);
  std::lock_guard lock(Registry::mutex());
  if (!QFileInfo(key).isFile()) fail(key, QStringLiteral("Die Tabelle existiert nicht."));
  Registry::closeIfOpen(key);
  if (::unlink(QFile::encodeName(key).constData()) != 0) ioFail(key, errno);
  for (const char* ext : {"DBT", "MDX"}) {
    const QString sib = siblingPath(key, ext);
    if (QFileInfo::exists(sib)) removeFile(sib);
  }
}

void DbfFile::copy(const QString& from, const QString& to) {
  const auto src = open(from);
  const QString key = normalizePath(to);
  if (key == src->path()) return;
  std::lock_guard lock(Registry::mutex());
  TempFiles temps;
  const QString dbfTmp = temps.add(key);
  rt::copyFileBlocks(src->path(), dbfTmp, 1 << 16);
  {
    // The copy has no .MDX.
    const int fd = ::open(QFile::encodeName(dbfTmp).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) ioFail(dbfTmp, errno);
    const char zero = 0;
    const ssize_t w = ::pwrite(fd, &zero, 1, 28);
    const int err = errno;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (w != 1) ioFail(dbfTmp, err);
    if (!synced) ioFail(dbfTmp, errno);
  }
  const QString memoTarget = siblingPath(key, "DBT");
  QString dbtTmp;
  if (!src->memoPath().isEmpty()) {
    dbtTmp = temps.add(memoTarget);
    rt::copyFileBlocks(src->memoPath(), dbtTmp, 1 << 16);
  }
  runHook("copy");
  // The memo file goes first and the .DBF last: the rename of the .DBF is the
  // moment the new table takes the old one's place.
  if (!dbtTmp.isEmpty()) {
    renameOver(dbtTmp, memoTarget);
    temps.committed(dbtTmp);
  }
  renameOver(dbfTmp, key);
  temps.committed(dbfTmp);
  if (dbtTmp.isEmpty()) removeFile(rt::resolveCase(memoTarget));
  const QString mdx = siblingPath(key, "MDX");
  if (QFileInfo::exists(mdx)) removeFile(mdx);
  if (Registry::find(key)) Registry::reload(key);
}

QString DbfFile::path() const { return d->path; }
QString DbfFile::memoPath() const { return d->memoPath; }
const QList<FieldDef>& DbfFile::fields() const { return d->fields; }
int DbfFile::recordCount() const { return int(d->count); }
int DbfFile::recordLength() const { return d->recordLength; }
rt::CodePage DbfFile::codePage() const { return d->cp; }
quint8 DbfFile::version() const { return d->version; }
quint64 DbfFile::generation() const { return d->generation; }

int DbfFile::fieldIndex(const QString& name) const {
  for (int i = 0; i < d->fields.size(); ++i)
    if (d->fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool DbfFile::isDeleted(int rec) const { return d->recordBytes(rec).at(0) == '*'; }

QVariant DbfFile::value(int rec, int field) const {
  d->checkField(field);
  return d->decode(d->recordBytes(rec), field, rec);
}

QList<QVariant> DbfFile::record(int rec) const {
  const QByteArray rb = d->recordBytes(rec);  // a copy: memo reads do not touch it
  QList<QVariant> out;
  out.reserve(d->fields.size());
  for (int i = 0; i < d->fields.size(); ++i) out.push_back(d->decode(rb, i, rec));
  return out;
}

int DbfFile::append(const QList<QVariant>& values) {
  d->ensureWritable();
  if (d->count >= quint32(std::numeric_limits<int>::max()) ||
      qint64(d->headerLength) + qint64(d->count + 1) * d->recordLength > (qint64(1) << 40))
    fail(d->path, QStringLiteral("Die Tabelle ist voll."));
  QByteArray rb(d->recordLength, ' ');
  d->cacheRec = -1;
  d->encodeRecord(values, rb, nullptr, int(d->count));
  const int rec = int(d->count);
  rb.append('\x1A');
  pwriteFull(d->fd, rb.constData(), rb.size(), d->recordOffset(rec), d->path);
  ++d->count;
  d->writeHeader();
  d->changed();
  return rec;
}

void DbfFile::update(int rec, const QList<QVariant>& values) {
  d->ensureWritable();
  const QByteArray old = d->recordBytes(rec);
  QByteArray rb = old;
  d->encodeRecord(values, rb, &old, rec);
  d->writeRecord(rec, rb);
  d->writeHeader();
  d->changed();
}

void DbfFile::setValue(int rec, int field, const QVariant& value) {
  d->ensureWritable();
  d->checkField(field);
  const QByteArray old = d->recordBytes(rec);
  QByteArray rb = old;
  if (isMemoType(d->fields[field].type))
    d->writeMemoField(field, value, rb, &old, rec);
  else
    encodePlain(d->path, d->fields[field], d->cp, value, rb.data() + d->offsets[size_t(field)]);
  d->writeRecord(rec, rb);
  d->writeHeader();
  d->changed();
}

void DbfFile::setDeleted(int rec, bool deleted) {
  d->ensureWritable();
  d->checkRec(rec);
  const char flag = deleted ? '*' : ' ';
  pwriteFull(d->fd, &flag, 1, d->recordOffset(rec), d->path);
  d->writeHeader();
  d->changed();
}

void DbfFile::empty() {
  d->ensureWritable();
  std::lock_guard lock(Registry::mutex());
  writeEmptyTable(d->path, d->fields, "empty");
  d->load();
}

void DbfFile::rebuild(const QList<FieldDef>& newFields) {
  d->ensureWritable();
  const QList<FieldDef> fields = checkFields(newFields, d->path);
  std::lock_guard lock(Registry::mutex());
  Impl& o = *d;

  std::vector<int> from(size_t(fields.size()), -1);
  for (int i = 0; i < fields.size(); ++i) from[size_t(i)] = fieldIndex(fields[i].name);

  const bool memo = anyMemo(fields);
  const QString memoTarget = siblingPath(o.path, "DBT");
  TempFiles temps;
  // The new memo file starts as a copy of the old one (dBASE IV blocks are
  // kept and pointed at again), so that the old table stays readable beside
  // it until the .DBF is renamed.
  Impl n;
  n.path = o.path;
  n.fields = fields;
  n.cp = rt::CodePage::Windows1252;
  n.recordLength = recordLengthOf(fields);
  n.offsets.resize(size_t(fields.size()));
  for (int i = 0, off = 1; i < fields.size(); ++i) {
    n.offsets[size_t(i)] = off;
    off += fields[i].length;
  }
  QString dbtTmp;
  std::unique_ptr<OutFile> dbt;
  if (memo) {
    dbtTmp = temps.add(memoTarget);
    n.memoPath = dbtTmp;
    n.memoKind = MemoKind::Db4;
    if (o.memoKind != MemoKind::None) {
      rt::copyFileBlocks(o.memoPath, dbtTmp, 1 << 16);
      n.blockSize = o.memoKind == MemoKind::Db4 ? o.blockSize : kMemoBlockSize;
      n.memoNext = o.memoNext;
    } else {
      n.blockSize = kMemoBlockSize;
      n.memoNext = 1;
    }
    n.memoFd = ::open(QFile::encodeName(dbtTmp).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (n.memoFd < 0) ioFail(dbtTmp, errno);
    n.memoSize = fileSize(n.memoFd, dbtTmp);
    const QByteArray h = db4MemoHeader(n.memoNext, n.blockSize, o.path);
    pwriteFull(n.memoFd, h.constData(), o.memoKind == MemoKind::None ? h.size() : 22, 0, dbtTmp);
    n.memoSize = std::max<qint64>(n.memoSize, o.memoKind == MemoKind::None ? h.size() : 22);
  }

  const QString dbfTmp = temps.add(o.path);
  {
    OutFile out(dbfTmp);
    out.write(buildHeader(memo ? kVersionDb4Memo : kVersionPlain, o.count, fields, n.recordLength));
    QByteArray rb(n.recordLength, ' ');
    const bool keepBlocks = o.memoKind == MemoKind::Db4;
    for (quint32 r = 0; r < o.count; ++r) {
      const QByteArray old = o.recordBytes(int(r));
      rb.fill(' ');
      rb[0] = old.at(0) == '*' ? '*' : ' ';
      for (int i = 0; i < fields.size(); ++i) {
        const int src = from[size_t(i)];
        if (src < 0) continue;
        const FieldDef& nf = fields[i];
        const FieldDef& of = o.fields[src];
        char* dst = rb.data() + n.offsets[size_t(i)];
        if (keepBlocks && isMemoType(nf.type) && nf.type == of.type &&
            (nf.type != 'M' || o.cp == rt::CodePage::Windows1252)) {
          putMemoPointer(dst, nf.length,
                         o.memoPointer(old.constData() + o.offsets[size_t(src)], of.length, of, int(r)));
          continue;
        }
        const QVariant v = o.decode(old, src, int(r));
        if (isMemoType(nf.type)) {
          const QByteArray bytes = memoBytes(nf, n.cp, v);
          putMemoPointer(dst, nf.length, bytes.isEmpty() ? 0 : n.writeMemo(bytes, nf));
        } else {
          try {
            encodePlain(o.path, nf, n.cp, v, dst);
          } catch (const DbfError&) {
            std::memset(dst, ' ', size_t(nf.length));  // not convertible: left empty
          }
        }
      }
      out.write(rb);
    }
    out.write("\x1A", 1);
    out.finish();
  }
  if (memo) {
    if (::fsync(n.memoFd) != 0) ioFail(dbtTmp, errno);
    ::close(n.memoFd);
    n.memoFd = -1;
  }
  runHook("rebuild");
  if (memo) {
    renameOver(dbtTmp, memoTarget);
    temps.committed(dbtTmp);
  }
  renameOver(dbfTmp, o.path);
  temps.committed(dbfTmp);
  if (!memo && !o.memoPath.isEmpty()) removeFile(o.memoPath);
  const QString mdx = siblingPath(o.path, "MDX");
  if (QFileInfo::exists(mdx)) removeFile(mdx);
  o.load();
}

int DbfFile::indexCount() const {
  d->ensureOpen();
  if (d->header.at(28) == 0) return 0;
  const QString mdx = siblingPath(d->path, "MDX");
  QFile f(mdx);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray h = f.read(32);
  if (h.size() < 30) return 0;
  return le16(reinterpret_cast<const uchar*>(h.constData()) + 28);
}

}  // namespace dbf

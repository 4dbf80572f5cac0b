// dBASE table files: the shared open-file object with its registry, reading,
// write-through changes under a lock with undo, and the replacements. The
// formats are written down in DbfHeader.h, DbfMemo.h and FieldCodec.h.
#include "platform/dbf/DbfFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfIo.h"
#include "platform/dbf/DbfMemo.h"
#include "platform/dbf/FieldCodec.h"
#include "platform/rt/Files.h"

namespace dbf {

using namespace detail;

namespace {

[[noreturn]] void badValue(const QString& path, const FieldDef& f, const QVariant& v) {
  fail(path, QStringLiteral("%1: Der Wert „%2“ ist für ein Feld vom Typ %3 ungültig.")
                 .arg(fieldLabel(f), codec::text(v), QString(QLatin1Char(f.type))));
}

// Fills dst (f.length bytes) for a non-memo field; DbfError naming the field.
void encodePlain(const QString& path, const FieldDef& f, rt::CodePage cp, const QVariant& v, char* dst) {
  switch (codec::encode(f, v, cp, dst)) {
    case codec::Status::Ok: return;
    case codec::Status::Invalid: badValue(path, f, v);
    case codec::Status::DoesNotFit:
      if (f.type == 'D')
        fail(path, QStringLiteral("%1: Das Datum %2 liegt außerhalb der Jahre 1 bis 9999.")
                       .arg(fieldLabel(f), codec::displayText(v)));
      fail(path, QStringLiteral("%1: Der Wert %2 passt nicht in die Feldbreite %3.")
                     .arg(fieldLabel(f),
                          QString::fromLatin1(QByteArray::number(codec::toKind(v, f.type)->toDouble(), 'f', f.decimals)))
                     .arg(f.length));
  }
}

void noteCount(const QString& path, quint32 headerCount, quint32 present) {
  noteDamage(path, "count",
             QStringLiteral("Tabelle „%1“: Die Datei ist beschädigt: Der Dateikopf zählt %2 Datensätze, die Datei "
                            "enthält %3. Gelesen werden die vorhandenen; die nächste Änderung berichtigt den Kopf.")
                 .arg(path)
                 .arg(headerCount)
                 .arg(present));
}

// The lock of a replacement on the table it replaces, through a file
// description of its own (other processes' writers wait for it).
class TableLock {
 public:
  TableLock(const QString& path, bool exclusive) {
    fd_ = ::open(QFile::encodeName(path).constData(), (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd_ < 0) return;  // no table yet, or one we may not write: nothing to guard
    try {
      lockFile(fd_, exclusive, path);
    } catch (...) {
      ::close(fd_);
      throw;
    }
  }
  ~TableLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace

// ---- the open file ---------------------------------------------------------

struct DbfFile::Impl {
  QString path;
  int fd = -1;
  bool readOnly = false;
  bool dropped = false;
  dev_t dev = 0;  // of the file behind fd, to notice a replacement elsewhere
  ino_t ino = 0;

  QByteArray header;  // the first 32 bytes, as on disk
  quint8 version = kVersionPlain;
  rt::CodePage cp = rt::CodePage::Windows1252;
  int headerLength = 0;
  int recordLength = 0;
  quint32 count = 0;
  QList<FieldDef> fields;
  std::vector<int> offsets;
  MemoFile memo;

  quint64 generation = 0;
  mutable qint64 cacheRec = -1;
  mutable QByteArray cacheBuf;
  // Read-ahead for scans: filled only when records are read in file order,
  // so random access reads no more than it needs. Dropped on every change.
  static constexpr qint64 kWindow = 1 << 16;
  mutable QByteArray recWin;
  mutable qint64 recWinStart = -1;
  mutable qint64 recWinCount = 0;
  // While keepLookups is on (one SQL statement), records read out of file
  // order (lookups) come from runs of the records of about 4 KiB, kept in
  // kRuns slots until the next change; outside, every such read goes to
  // the file, so it sees what other processes wrote.
  static constexpr int kRuns = 256;
  static constexpr qint64 kRunBytes = 1 << 12;
  mutable std::vector<QByteArray> runs;
  mutable std::vector<qint64> runFirst;  // per slot, its first record; -1 empty
  bool keepRuns = false;

  // Changes in progress: the lock is held while lockDepth > 0, the undo
  // state below is kept while changeDepth > 0 (begin() counts as one).
  int lockDepth = 0;
  int changeDepth = 0;
  int explicitDepth = 0;
  struct Undo {
    quint32 count = 0;
    QByteArray header;
    qint64 size = 0;   // of the .DBF
    QByteArray tail;   // what followed the last record: the end byte
    qint64 memoSize = 0;
    quint32 memoNext = 0;
    QByteArray memoHead;  // the memo file's next-free-block field
    std::map<int, QByteArray> records;  // records changed in place, as they were
    bool touched = false;                // anything written since
  } undo;

  ~Impl() { close(); }

  void close() {
    if (fd >= 0) ::close(fd);  // releases the lock with the file description
    fd = -1;
    lockDepth = changeDepth = explicitDepth = 0;
    memo.close();
    dropWindows();
  }

  void dropWindows() const {
    cacheRec = -1;
    recWinStart = -1;
    recWinCount = 0;
    runFirst.clear();
    memo.dropWindow();
  }

  // (Re)reads the table at `path`. On failure the object is left closed.
  void load() {
    close();
    dropped = false;
    readOnly = false;
    fields.clear();
    offsets.clear();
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
    // A writer in another process changes the header last, and a replacement
    // holds the old table's lock until the new pair is in place: under a
    // shared lock of the file that is at `path` now, .DBF and memo file
    // belong together.
    for (int attempt = 0;; ++attempt) {
      fd = openFd(path, readOnly);
      if (fd < 0) {
        if (errno == ENOENT) fail(path, QStringLiteral("Die Tabelle existiert nicht."));
        ioFail(path, errno);
      }
      struct stat st {};
      if (::fstat(fd, &st) != 0) ioFail(path, errno);
      dev = st.st_dev;
      ino = st.st_ino;
      lockFile(fd, false, path);
      if (sameFileOnDisk() || attempt == 10) break;
      ::close(fd);  // replaced while we waited: open the new one
      fd = -1;
    }
    Layout l;
    try {
      l = readLayout(fd, fileSize(fd, path), path);
      if (anyMemo(l.fields)) memo.open(path, l.version, int(l.fields.size()), readOnly);
    } catch (...) {
      unlockFile(fd);
      throw;
    }
    unlockFile(fd);
    header = l.header;
    version = l.version;
    cp = l.cp;
    headerLength = l.headerLength;
    recordLength = l.recordLength;
    count = l.count;
    fields = std::move(l.fields);
    offsets = std::move(l.offsets);
    if (l.headerCount) noteCount(path, l.headerCount, count);
  }

  // True when the file at `path` is still the one this object has open.
  bool sameFileOnDisk() const {
    struct stat st {};
    return fd >= 0 && ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_dev == dev && st.st_ino == ino;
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
    if (field < 0 || field >= fields.size()) fail(path, QStringLiteral("Feld Nummer %1 existiert nicht.").arg(field + 1));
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
      std::memcpy(cacheBuf.data(), recWin.constData() + (rec - recWinStart) * recordLength, size_t(recordLength));
    } else if (const char* r = keepRuns ? fromRun(rec) : nullptr) {
      std::memcpy(cacheBuf.data(), r, size_t(recordLength));
    } else if (!preadFull(fd, cacheBuf.data(), recordLength, recordOffset(rec), path)) {
      cacheRec = -1;
      corrupt(path, QStringLiteral("Datensatz %1 unvollständig").arg(rec + 1));
    }
    cacheRec = rec;
    return cacheBuf;
  }

  // Record rec from its run, read when the slot holds another; null when
  // the run cannot be read whole (the caller reads the record alone).
  const char* fromRun(int rec) const {
    const qint64 per = std::max<qint64>(1, kRunBytes / recordLength);
    const qint64 first = rec - rec % per;
    const size_t slot = size_t((first / per) % kRuns);
    if (runFirst.empty()) {
      runs.resize(kRuns);
      runFirst.assign(kRuns, -1);
    }
    if (runFirst[slot] != first) {
      const qint64 k = std::min<qint64>(per, qint64(count) - first);
      runFirst[slot] = -1;
      runs[slot].resize(k * recordLength);
      if (!preadFull(fd, runs[slot].data(), k * recordLength, recordOffset(first), path)) return nullptr;
      runFirst[slot] = first;
    }
    return runs[slot].constData() + (rec - first) * recordLength;
  }

  quint32 memoBlock(const char* p, const FieldDef& f, int rec) const {
    const std::optional<quint32> block = memoPointer(p, f.length);
    if (!block)
      corrupt(path, QStringLiteral("%1 in Datensatz %2: ungültiger Memoverweis").arg(fieldLabel(f)).arg(rec + 1));
    return *block;
  }

  QVariant decode(const QByteArray& rb, int field, int rec) const {
    const FieldDef& f = fields[field];
    const char* p = rb.constData() + offsets[size_t(field)];
    if (codec::isMemoType(f.type)) return memoValue(p, f, field, rec);
    return plainValue(p, f, rec);
  }
  QVariant memoValue(const char* p, const FieldDef& f, int field, int rec) const {
    const quint32 block = memoBlock(p, f, rec);
    if (block == 0) return {};
    return codec::memoValue(f, memo.read(block, field), cp);
  }
  // One return of one named value, so the value is built where the caller
  // wants it (values are read by the million in a scan).
  QVariant plainValue(const char* p, const FieldDef& f, int rec) const {
    bool ok = false;
    QVariant v = codec::decode(f, p, cp, ok);
    if (!ok)
      corrupt(path, QStringLiteral("%1 in Datensatz %2: ungültiger Inhalt „%3“")
                        .arg(fieldLabel(f))
                        .arg(rec + 1)
                        .arg(QString::fromLatin1(p, f.length).trimmed()));
    return v;
  }

  // A read that meets damage is tried once more after any change another
  // process is making has ended: a record being rewritten there, or a memo
  // appended since this object looked, is no damage.
  template <class F>
  auto reading(F&& read) const {
    try {
      return read();
    } catch (const DbfError&) {
      if (lockDepth > 0 || fd < 0) throw;
      lockFile(fd, false, path);
      struct Unlock {
        int fd;
        ~Unlock() { unlockFile(fd); }
      } unlock{fd};
      dropWindows();
      memo.refreshSize();
      return read();
    }
  }

  // ---- changes ----

  void lockForWrite() {
    if (lockDepth++ > 0) return;
    try {
      lockFile(fd, true, path);
      refresh();
    } catch (...) {
      if (fd >= 0 && lockDepth > 0) unlockFile(fd);
      lockDepth = 0;
      throw;
    }
  }

  void unlock() {
    if (lockDepth > 0 && --lockDepth == 0 && fd >= 0) unlockFile(fd);
  }

  // Under the lock: what other processes changed since this object looked.
  void refresh() {
    QByteArray h(kHeaderSize, '\0');
    const bool same = sameFileOnDisk() && preadFull(fd, h.data(), kHeaderSize, 0, path);
    if (!same || h.at(0) != header.at(0) || h.mid(8, 4) != header.mid(8, 4)) {
      // Written anew elsewhere: what this change meant to change is gone.
      unlockFile(fd);
      lockDepth = 0;
      load();
      fail(path, QStringLiteral("Ein anderes Programm hat die Tabelle inzwischen neu geschrieben; die Änderung "
                                "wurde nicht ausgeführt. Die Tabelle zeigt jetzt ihren neuen Stand."));
    }
    const qint64 size = fileSize(fd, path);
    quint32 n = le32(reinterpret_cast<const uchar*>(h.constData()) + 4);
    const qint64 whole = std::max<qint64>(0, (size - headerLength) / recordLength);
    if (qint64(n) > whole) {
      if (qint64(n) != whole + 1) corrupt(path, QStringLiteral("abgeschnitten: %1 Datensätze angegeben").arg(n));
      noteCount(path, n, quint32(whole));
      n = quint32(whole);
    }
    header = h;
    if (n != count) {
      count = n;
      changed();
    }
    if (memo.fd >= 0) {
      memo.refreshSize();
      const qint64 used = (memo.size + memo.blockSize - 1) / memo.blockSize;
      memo.next = quint32(std::max<qint64>({qint64(memo.next), used, 1}));
    }
  }

  // What a rollback puts back; taken when the outermost change begins.
  void snapshot() {
    undo.count = count;
    undo.header = header;
    undo.size = fileSize(fd, path);
    const qint64 end = recordOffset(count);
    undo.tail.clear();
    const qint64 tail = std::min<qint64>(undo.size - end, 1 << 16);
    if (tail > 0) {
      undo.tail.resize(tail);
      if (!preadFull(fd, undo.tail.data(), tail, end, path)) undo.tail.clear();
    }
    undo.memoSize = memo.fd >= 0 ? fileSize(memo.fd, memo.path) : 0;
    undo.memoNext = memo.next;
    undo.memoHead.clear();
    if (memo.fd >= 0 && undo.memoSize >= 4) {
      undo.memoHead.resize(4);
      if (!preadFull(memo.fd, undo.memoHead.data(), 4, 0, memo.path)) undo.memoHead.clear();
    }
    undo.records.clear();
    undo.touched = false;
  }

  // Keeps record `rec` as it is on disk before it is changed in place.
  void saveRecord(int rec) {
    if (quint32(rec) >= undo.count || undo.records.count(rec)) return;
    QByteArray b(recordLength, Qt::Uninitialized);
    if (!preadFull(fd, b.data(), recordLength, recordOffset(rec), path))
      corrupt(path, QStringLiteral("Datensatz %1 unvollständig").arg(rec + 1));
    undo.records.emplace(rec, b);
  }

  // Puts back what snapshot() saw; every step is tried, false when one failed.
  bool rollbackUndo() {
    if (!undo.touched) return true;
    bool ok = true;
    auto attempt = [&](auto&& step) {
      try {
        step();
      } catch (...) {
        ok = false;
      }
    };
    for (const auto& saved : undo.records)
      attempt([&] { pwriteFull(fd, saved.second.constData(), recordLength, recordOffset(saved.first), path); });
    attempt([&] {
      if (fileSize(fd, path) != undo.size) truncateFile(fd, undo.size, path);
      if (!undo.tail.isEmpty()) pwriteFull(fd, undo.tail.constData(), undo.tail.size(), recordOffset(undo.count), path);
    });
    if (memo.fd >= 0)
      attempt([&] {
        if (fileSize(memo.fd, memo.path) != undo.memoSize) truncateFile(memo.fd, undo.memoSize, memo.path);
        if (!undo.memoHead.isEmpty()) pwriteFull(memo.fd, undo.memoHead.constData(), 4, 0, memo.path);
      });
    attempt([&] { pwriteFull(fd, undo.header.constData(), kHeaderSize, 0, path); });
    count = undo.count;
    header = undo.header;
    memo.size = memo.fd >= 0 ? undo.memoSize : 0;
    memo.next = undo.memoNext;
    undo.records.clear();
    undo.touched = false;
    changed();
    return ok;
  }

  // Runs one change locked; a failure puts back what was there, unless a
  // begin() around it is to decide.
  template <class F>
  int change(F&& write) {
    ensureWritable();
    lockForWrite();
    const bool outer = changeDepth == 0;
    try {
      if (outer) snapshot();
    } catch (...) {
      unlock();
      throw;
    }
    ++changeDepth;
    try {
      const int result = write();
      --changeDepth;
      if (outer) undo.records.clear();
      unlock();
      return result;
    } catch (...) {
      --changeDepth;
      if (outer) rollbackUndo();
      unlock();
      throw;
    }
  }

  // Encodes `values` into rb (a full record). Plain fields first, so that a
  // bad value stops the write before any memo block is written. With `old`,
  // a memo whose bytes are unchanged keeps its block.
  void encodeRecord(const QList<QVariant>& values, QByteArray& rb, const QByteArray* old, int rec) {
    if (values.size() > fields.size())
      fail(path, QStringLiteral("%1 Werte für %2 Felder.").arg(values.size()).arg(fields.size()));
    for (int i = 0; i < fields.size(); ++i)
      if (!codec::isMemoType(fields.at(i).type))
        encodePlain(path, fields.at(i), cp, i < values.size() ? values[i] : QVariant(), rb.data() + offsets[size_t(i)]);
    for (int i = 0; i < fields.size(); ++i)
      if (codec::isMemoType(fields.at(i).type)) writeMemoField(i, i < values.size() ? values[i] : QVariant(), rb, old, rec);
  }

  void writeMemoField(int i, const QVariant& v, QByteArray& rb, const QByteArray* old, int rec) {
    const FieldDef& f = fields.at(i);
    char* dst = rb.data() + offsets[size_t(i)];
    const QByteArray bytes = codec::memoBytes(f, v, cp);
    if (old) {
      const char* op = old->constData() + offsets[size_t(i)];
      const quint32 oldBlock = memoBlock(op, f, rec);
      if ((oldBlock == 0 && bytes.isEmpty()) || (oldBlock != 0 && !bytes.isEmpty() && memo.read(oldBlock, i) == bytes)) {
        std::memcpy(dst, op, size_t(f.length));
        return;
      }
    }
    if (!bytes.isEmpty()) undo.touched = true;
    putMemoPointer(dst, f.length, bytes.isEmpty() ? 0 : memo.write(bytes, f));
  }

  // Header after a change: date, count, and the production-index flag
  // cleared (the .MDX is not kept up to date).
  void writeHeader() {
    stampDate(header.data());
    put32(header.data() + 4, count);
    header[28] = 0;
    undo.touched = true;
    pwriteFull(fd, header.constData(), kHeaderSize, 0, path);
  }

  void changed() {
    dropWindows();
    ++generation;
  }

  void writeRecord(int rec, const QByteArray& rb) {
    saveRecord(rec);
    cacheRec = -1;
    undo.touched = true;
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
    for (auto it = map().begin(); it != map().end();) it = it->second.expired() ? map().erase(it) : std::next(it);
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
  const QString key = normalizePath(path);
  if (QFileInfo(key).isFile()) return true;
  // Between the renames of a replacement the table is briefly absent.
  std::lock_guard lock(Registry::mutex());
  recoverTable(key);
  return QFileInfo(normalizePath(path)).isFile();
}

QList<FieldDef> DbfFile::checkedFields(const QList<FieldDef>& fields, const QString& path) {
  return checkFields(fields, path);
}

std::shared_ptr<DbfFile> DbfFile::open(const QString& path) {
  QString key = normalizePath(path);
  std::lock_guard lock(Registry::mutex());
  if (auto live = Registry::find(key)) {
    // Written anew by another process since: read the new one.
    if (live->d->dropped || (!live->d->sameFileOnDisk() && live->d->changeDepth == 0)) {
      recoverTable(key);
      live->d->load();
    }
    return live;
  }
  recoverTable(key);
  key = normalizePath(path);
  return Registry::reload(key);
}

void DbfFile::setDamageHandler(std::function<void(const QString& message)> handler) {
  damageHandler() = std::move(handler);
}

QStringList DbfFile::damage() const { return damageOf(d->path); }

namespace {

// Writes a new empty table into temporary files and puts it in place of `key`.
void writeEmptyTable(const QString& key, const QList<FieldDef>& fields, const char* step) {
  recoverTable(key);
  const TableLock guard(key, true);
  const bool memo = anyMemo(fields);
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
    dbtTmp = temps.add(newMemoPath(key));
    OutFile out(dbtTmp);
    out.write(db4MemoHeader(1, kMemoBlockSize, key));
    out.finish();
  }
  runHook(step);
  replaceTable(key, dbfTmp, dbtTmp, temps);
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
  recoverTable(key);
  if (!QFileInfo(key).isFile()) fail(key, QStringLiteral("Die Tabelle existiert nicht."));
  const TableLock guard(key, true);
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
  recoverTable(key);
  // The source stays as it is while it is copied; the target's writers wait.
  const TableLock reading(src->path(), false);
  const TableLock writing(key, true);
  TempFiles temps;
  const QString dbfTmp = temps.add(key);
  {
    OutFile out(dbfTmp);
    out.copyFrom(src->path());
    const char zero = 0;  // the copy has no .MDX
    out.patch(28, &zero, 1);
    out.finish();
  }
  QString dbtTmp;
  if (!src->memoPath().isEmpty()) {
    dbtTmp = temps.add(newMemoPath(key));
    OutFile out(dbtTmp);
    out.copyFrom(src->memoPath());
    out.finish();
  }
  runHook("copy");
  replaceTable(key, dbfTmp, dbtTmp, temps);
  if (Registry::find(key)) Registry::reload(key);
}

QString DbfFile::path() const { return d->path; }
QString DbfFile::memoPath() const { return d->memo.path; }
const QList<FieldDef>& DbfFile::fields() const { return d->fields; }
int DbfFile::recordCount() const { return int(d->count); }
int DbfFile::recordLength() const { return d->recordLength; }
rt::CodePage DbfFile::codePage() const { return d->cp; }
quint8 DbfFile::version() const { return d->version; }
quint64 DbfFile::generation() const { return d->generation; }

int DbfFile::fieldIndex(const QString& name) const {
  for (int i = 0; i < d->fields.size(); ++i)
    if (d->fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool DbfFile::isDeleted(int rec) const { return d->recordBytes(rec).at(0) == '*'; }

QVariant DbfFile::value(int rec, int field) const {
  d->checkField(field);
  return d->reading([&] { return d->decode(d->recordBytes(rec), field, rec); });
}

QString DbfFile::text(int rec, int field) const {
  d->checkField(field);
  const FieldDef& f = d->fields[field];
  if (f.type != 'C') return codec::displayText(value(rec, field));
  return codec::decodeText(f, fieldBytes(rec, field), d->cp);
}

const char* DbfFile::fieldBytes(int rec, int field) const {
  d->checkField(field);
  if (codec::isMemoType(d->fields[field].type)) return nullptr;
  return d->reading([&] { return d->recordBytes(rec).constData(); }) + d->offsets[size_t(field)];
}

void DbfFile::keepLookups(bool on) {
  d->keepRuns = on;
  if (on) return;
  d->dropWindows();
  d->runs.clear();
  d->runFirst.clear();
}

std::vector<int> DbfFile::liveRecords() const {
  return d->reading([&] {
    d->ensureOpen();
    const qint64 n = d->count;
    const qint64 len = d->recordLength;
    std::vector<int> out;
    out.reserve(size_t(n));
    // Whole runs of records at once: only their first byte is looked at.
    const qint64 per = std::max<qint64>(1, Impl::kWindow / len);
    QByteArray buf(per * len, Qt::Uninitialized);
    for (qint64 r = 0; r < n; r += per) {
      const qint64 k = std::min(per, n - r);
      if (preadFull(d->fd, buf.data(), k * len, d->recordOffset(r), d->path)) {
        for (qint64 i = 0; i < k; ++i)
          if (buf.at(i * len) != '*') out.push_back(int(r + i));
      } else {  // a short run: record by record, so the error names the record
        for (qint64 i = 0; i < k; ++i)
          if (!isDeleted(int(r + i))) out.push_back(int(r + i));
      }
    }
    return out;
  });
}

QList<QVariant> DbfFile::record(int rec) const {
  return d->reading([&] {
    const QByteArray rb = d->recordBytes(rec);  // a copy: memo reads do not touch it
    QList<QVariant> out;
    out.reserve(d->fields.size());
    for (int i = 0; i < d->fields.size(); ++i) out.push_back(d->decode(rb, i, rec));
    return out;
  });
}

int DbfFile::append(const QList<QVariant>& values) {
  return d->change([&] {
    if (d->count >= quint32(std::numeric_limits<int>::max()) ||
        qint64(d->headerLength) + qint64(d->count + 1) * d->recordLength > (qint64(1) << 40))
      fail(d->path, QStringLiteral("Die Tabelle ist voll."));
    QByteArray rb(d->recordLength, ' ');
    d->cacheRec = -1;
    d->encodeRecord(values, rb, nullptr, int(d->count));
    const int rec = int(d->count);
    rb.append('\x1A');
    d->undo.touched = true;
    pwriteFull(d->fd, rb.constData(), rb.size(), d->recordOffset(rec), d->path);
    ++d->count;
    d->writeHeader();
    d->changed();
    return rec;
  });
}

void DbfFile::update(int rec, const QList<QVariant>& values) {
  d->change([&] {
    const QByteArray old = d->recordBytes(rec);
    QByteArray rb = old;
    d->encodeRecord(values, rb, &old, rec);
    d->writeRecord(rec, rb);
    d->writeHeader();
    d->changed();
    return 0;
  });
}

void DbfFile::setValue(int rec, int field, const QVariant& value) {
  d->checkField(field);
  d->change([&] {
    const QByteArray old = d->recordBytes(rec);
    QByteArray rb = old;
    if (codec::isMemoType(d->fields.at(field).type))
      d->writeMemoField(field, value, rb, &old, rec);
    else
      encodePlain(d->path, d->fields.at(field), d->cp, value, rb.data() + d->offsets[size_t(field)]);
    d->writeRecord(rec, rb);
    d->writeHeader();
    d->changed();
    return 0;
  });
}

void DbfFile::setDeleted(int rec, bool deleted) {
  d->change([&] {
    QByteArray rb = d->recordBytes(rec);
    rb[0] = deleted ? '*' : ' ';
    d->writeRecord(rec, rb);
    d->writeHeader();
    d->changed();
    return 0;
  });
}

void DbfFile::begin() {
  d->ensureWritable();
  d->lockForWrite();
  if (d->changeDepth == 0) {
    try {
      d->snapshot();
    } catch (...) {
      d->unlock();
      throw;
    }
  }
  ++d->changeDepth;
  ++d->explicitDepth;
}

void DbfFile::commit() {
  if (d->explicitDepth == 0) return;
  --d->explicitDepth;
  if (--d->changeDepth == 0) d->undo.records.clear();
  d->unlock();
}

bool DbfFile::rollback() {
  if (d->explicitDepth == 0) return true;
  --d->explicitDepth;
  bool ok = true;
  if (--d->changeDepth == 0) ok = d->rollbackUndo();
  d->unlock();
  return ok;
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
  recoverTable(o.path);
  if (!o.sameFileOnDisk()) o.load();
  // No other process changes the old table while its rows are read.
  const TableLock guard(o.path, true);

  std::vector<int> from(size_t(fields.size()), -1);
  for (int i = 0; i < fields.size(); ++i) from[size_t(i)] = fieldIndex(fields[i].name);

  const bool memo = anyMemo(fields);
  TempFiles temps;
  // The new memo file starts as a copy of the old one: dBASE IV blocks are
  // kept and pointed at again.
  const rt::CodePage cp = rt::CodePage::Windows1252;
  const int recordLength = recordLengthOf(fields);
  std::vector<int> offsets(size_t(fields.size()));
  for (int i = 0, off = 1; i < fields.size(); ++i) {
    offsets[size_t(i)] = off;
    off += fields[i].length;
  }
  QString dbtTmp;
  MemoFile nm;
  if (memo) {
    dbtTmp = temps.add(newMemoPath(o.path));
    const bool fresh = o.memo.kind == MemoKind::None;
    {
      OutFile out(dbtTmp);
      if (!fresh) out.copyFrom(o.memo.path);
      out.finish();
    }
    nm.path = dbtTmp;
    nm.tablePath = o.path;
    nm.kind = MemoKind::Db4;
    nm.blockSize = o.memo.kind == MemoKind::Db4 ? o.memo.blockSize : kMemoBlockSize;
    nm.next = fresh ? 1 : o.memo.next;
    nm.fd = ::open(QFile::encodeName(dbtTmp).constData(), O_RDWR | O_CLOEXEC);
    if (nm.fd < 0) ioFail(dbtTmp, errno);
    nm.size = fileSize(nm.fd, dbtTmp);
    const QByteArray h = db4MemoHeader(nm.next, nm.blockSize, o.path);
    pwriteFull(nm.fd, h.constData(), fresh ? h.size() : 22, 0, dbtTmp);
    nm.size = std::max<qint64>(nm.size, fresh ? h.size() : 22);
  }

  const QString dbfTmp = temps.add(o.path);
  {
    OutFile out(dbfTmp);
    out.write(buildHeader(memo ? kVersionDb4Memo : kVersionPlain, o.count, fields, recordLength));
    QByteArray rb(recordLength, ' ');
    const bool keepBlocks = o.memo.kind == MemoKind::Db4;
    for (quint32 r = 0; r < o.count; ++r) {
      const QByteArray old = o.recordBytes(int(r));
      rb.fill(' ');
      rb[0] = old.at(0) == '*' ? '*' : ' ';
      for (int i = 0; i < fields.size(); ++i) {
        const int src = from[size_t(i)];
        if (src < 0) continue;
        const FieldDef& nf = fields[i];
        const FieldDef& of = o.fields.at(src);
        char* dst = rb.data() + offsets[size_t(i)];
        if (keepBlocks && codec::isMemoType(nf.type) && nf.type == of.type &&
            (nf.type != 'M' || o.cp == rt::CodePage::Windows1252)) {
          putMemoPointer(dst, nf.length, o.memoBlock(old.constData() + o.offsets[size_t(src)], of, int(r)));
          continue;
        }
        const QVariant v = o.decode(old, src, int(r));
        if (codec::isMemoType(nf.type)) {
          const QByteArray bytes = codec::memoBytes(nf, v, cp);
          putMemoPointer(dst, nf.length, bytes.isEmpty() ? 0 : nm.write(bytes, nf));
        } else if (codec::encode(nf, v, cp, dst) != codec::Status::Ok) {
          std::memset(dst, ' ', size_t(nf.length));  // not convertible: left empty
        }
      }
      out.write(rb);
    }
    out.write("\x1A", 1);
    out.finish();
  }
  if (memo) {
    syncFile(nm.fd, dbtTmp);
    nm.close();
  }
  runHook("rebuild");
  replaceTable(o.path, dbfTmp, dbtTmp, temps);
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

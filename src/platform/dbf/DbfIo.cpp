// File I/O of the dBASE layer: reads, writes, locks, temporary files, the
// replacement of a table with its memo file, and the notes on damage.
#include "platform/dbf/DbfIo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/rt/Errors.h"
#include "platform/rt/Files.h"

namespace dbf {

namespace detail {

void (*failureHook)(const char* step) = nullptr;
int (*faultHook)(const char* op, const QString& file, qint64* partial) = nullptr;

namespace {

// The fault hook before one step: 0 to go on, or the errno value to fail with.
int fault(const char* op, const QString& file, qint64* partial = nullptr) {
  if (!faultHook) return 0;
  qint64 none = 0;
  return faultHook(op, file, partial ? partial : &none);
}

QByteArray name(const QString& path) { return QFile::encodeName(path); }

}  // namespace

void fail(const QString& path, const QString& what) {
  throw DbfError(QStringLiteral("Tabelle „%1“: %2").arg(path, what));
}

void corrupt(const QString& path, const QString& what) {
  fail(path, QStringLiteral("Die Datei ist beschädigt (%1).").arg(what));
}

void ioFail(const QString& file, int err) {
  throw DbfError(rt::ioMessage(rt::ioCodeFromErrno(err, file), file, err));
}

bool preadFull(int fd, char* buf, qint64 n, qint64 off, const QString& file) {
  const qint64 got = rt::preadAll(fd, buf, n, off);
  if (got < 0) ioFail(file, errno);
  return got == n;
}

int openFd(const QString& file, bool& readOnly) {
  const QByteArray name = QFile::encodeName(file);
  int f = ::open(name.constData(), O_RDWR | O_CLOEXEC);
  if (f < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    f = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (f >= 0) readOnly = true;
  }
  return f;
}

void pwriteFull(int fd, const char* buf, qint64 n, qint64 off, const QString& file) {
  qint64 partial = 0;
  if (const int err = fault("write", file, &partial)) {
    // As a full disk does: the first bytes get written, then the write fails.
    if (partial > 0) {
      const ssize_t w = ::pwrite(fd, buf, size_t(std::min(partial, n)), off);
      (void)w;
    }
    ioFail(file, err);
  }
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

void syncFile(int fd, const QString& file) {
  if (const int err = fault("fsync", file)) ioFail(file, err);
  if (::fdatasync(fd) != 0) ioFail(file, errno);
}

void truncateFile(int fd, qint64 size, const QString& file) {
  if (const int err = fault("truncate", file)) ioFail(file, err);
  while (::ftruncate(fd, off_t(size)) != 0) {
    if (errno != EINTR) ioFail(file, errno);
  }
}

void syncFolder(const QString& folder) {
  if (const int err = fault("fsync", folder)) ioFail(folder, err);
  const int fd = ::open(name(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ioFail(folder, errno);
  // Some file systems cannot sync a folder; the renames are then as durable
  // as the system makes them.
  const int rc = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  if (rc != 0 && err != EINVAL && err != EROFS) ioFail(folder, err);
}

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

QString newMemoPath(const QString& dbfPath) {
  const QFileInfo fi(dbfPath);
  return fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".dbt");
}

void removeFile(const QString& path) {
  if (path.isEmpty() || fault("unlink", path) != 0) return;
  ::unlink(name(path).constData());
}

void renameOver(const QString& from, const QString& to) {
  if (const int err = fault("rename", to)) ioFail(to, err);
  if (::rename(name(from).constData(), name(to).constData()) != 0) ioFail(to, errno);
}

void runHook(const char* step) {
  if (failureHook) failureHook(step);
}

// ---- locks ------------------------------------------------------------------

namespace {

bool tryLock(int fd, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // the whole file, however long it grows
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return false;
    // No locks on this file system (some network shares): nothing to wait for.
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return true;
    return false;
  }
}

// Waits for `ready` for a few seconds, polling with growing pauses.
bool waitFor(const std::function<bool()>& ready) {
  using clock = std::chrono::steady_clock;
  const auto until = clock::now() + std::chrono::seconds(20);
  auto pause = std::chrono::microseconds(100);
  for (;;) {
    if (ready()) return true;
    if (clock::now() >= until) return false;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(20000));
  }
}

}  // namespace

void lockFile(int fd, bool exclusive, const QString& path) {
  const short type = exclusive ? F_WRLCK : F_RDLCK;
  if (!waitFor([&] { return tryLock(fd, type); }))
    fail(path, QStringLiteral("Ein anderes Programm ändert die Tabelle gerade; die Änderung wurde nicht "
                              "ausgeführt. Bitte versuchen Sie es später noch einmal."));
}

void unlockFile(int fd) {
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  while (::fcntl(fd, F_OFD_SETLK, &fl) != 0 && errno == EINTR) {
  }
}

// ---- OutFile ----------------------------------------------------------------

OutFile::OutFile(const QString& path) : path_(path) {
  if (const int err = fault("create", path)) ioFail(path, err);
  fd_ = ::open(name(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) ioFail(path, errno);
}

OutFile::~OutFile() {
  if (fd_ >= 0) ::close(fd_);
}

void OutFile::write(const char* p, qint64 n) {
  if (buf_.size() + n > kBuffer) flush();
  if (n > kBuffer) {
    pwriteFull(fd_, p, n, pos_, path_);
    pos_ += n;
    return;
  }
  buf_.append(p, n);
}

void OutFile::copyFrom(const QString& from) {
  const int in = ::open(name(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) ioFail(from, errno);
  QByteArray chunk(kBuffer, Qt::Uninitialized);
  try {
    for (qint64 off = 0;; off += chunk.size()) {
      const ssize_t r = ::pread(in, chunk.data(), size_t(chunk.size()), off);
      if (r < 0) {
        if (errno == EINTR) {
          off -= chunk.size();
          continue;
        }
        ioFail(from, errno);
      }
      if (r == 0) break;
      write(chunk.constData(), r);
      if (r < chunk.size()) off -= chunk.size() - r;
    }
  } catch (...) {
    ::close(in);
    throw;
  }
  ::close(in);
}

void OutFile::patch(qint64 off, const char* p, qint64 n) {
  flush();
  pwriteFull(fd_, p, n, off, path_);
}

void OutFile::flush() {
  if (buf_.isEmpty()) return;
  pwriteFull(fd_, buf_.constData(), buf_.size(), pos_, path_);
  pos_ += buf_.size();
  buf_.clear();
}

void OutFile::finish() {
  flush();
  syncFile(fd_, path_);
  const int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0) ioFail(path_, errno);
}

// ---- temporary names --------------------------------------------------------

namespace {

std::mutex& liveMutex() {
  static std::mutex m;
  return m;
}
// Temporary names this process is using now; a clean-up leaves them alone.
std::set<QString>& liveNames() {
  static std::set<QString> s;
  return s;
}

// A hidden name beside `target`: ".<file>.<tag><pid>-<n>".
QString hiddenName(const QString& target, const char* tag) {
  static std::atomic<unsigned> counter{0};
  const QFileInfo fi(target);
  return fi.path() + QStringLiteral("/.") + fi.fileName() + QLatin1Char('.') + QLatin1String(tag) +
         QStringLiteral("%1-%2").arg(::getpid()).arg(counter++);
}

}  // namespace

TempFiles::~TempFiles() {
  for (const QString& n : names_) removeFile(n);
  std::lock_guard lock(liveMutex());
  for (const QString& n : names_) liveNames().erase(n);
}

QString TempFiles::add(const QString& target) {
  names_.push_back(hiddenName(target, "tmp"));
  std::lock_guard lock(liveMutex());
  liveNames().insert(names_.back());
  return names_.back();
}

void TempFiles::committed(const QString& n) {
  for (QString& x : names_)
    if (x == n) x.clear();
  std::lock_guard lock(liveMutex());
  liveNames().erase(n);
}

// ---- replacing a table --------------------------------------------------------

namespace {

// File names of one replacement, all in `folder`.
struct Plan {
  QString folder;
  QString dbf;      // the table
  QString newDbf;   // its new contents, under a temporary name
  QString asideDbf;
  QString memo;     // the new memo file's name; empty when the new table has none
  QString newMemo;
  QStringList oldMemos;  // memo files of the old table, each in its letter case
  QStringList asideMemos;

  QString at(const QString& n) const { return folder + QLatin1Char('/') + n; }
};

QString markerName(const QString& dbfName) { return QLatin1Char('.') + dbfName + QStringLiteral(".replace"); }

QByteArray encodePlan(const Plan& p) {
  QByteArray out("virdo-replace 1\n");
  auto line = [&](const char* key, const QString& value) {
    out += key;
    out += ' ';
    out += value.toUtf8().toPercentEncoding();
    out += '\n';
  };
  line("dbf", p.dbf);
  line("new", p.newDbf);
  line("aside", p.asideDbf);
  line("memo", p.memo);
  line("newmemo", p.newMemo);
  for (int i = 0; i < p.oldMemos.size(); ++i) {
    line("oldmemo", p.oldMemos[i]);
    line("asidememo", p.asideMemos[i]);
  }
  return out;
}

// False when the marker is not one of ours or is damaged.
bool decodePlan(const QByteArray& text, const QString& folder, Plan& p) {
  const QList<QByteArray> lines = text.split('\n');
  if (lines.isEmpty() || lines[0] != "virdo-replace 1") return false;
  p.folder = folder;
  for (int i = 1; i < lines.size(); ++i) {
    const QByteArray& l = lines[i];
    if (l.isEmpty()) continue;
    const int sp = l.indexOf(' ');
    if (sp < 0) return false;
    const QByteArray key = l.left(sp);
    const QString value = QString::fromUtf8(QByteArray::fromPercentEncoding(l.mid(sp + 1)));
    // Names only, never a path: a marker cannot send a rename elsewhere.
    if (value.contains(QLatin1Char('/')) || value == QLatin1String("..")) return false;
    if (key == "dbf") p.dbf = value;
    else if (key == "new") p.newDbf = value;
    else if (key == "aside") p.asideDbf = value;
    else if (key == "memo") p.memo = value;
    else if (key == "newmemo") p.newMemo = value;
    else if (key == "oldmemo") p.oldMemos << value;
    else if (key == "asidememo") p.asideMemos << value;
  }
  return !p.dbf.isEmpty() && !p.newDbf.isEmpty() && !p.asideDbf.isEmpty() && p.oldMemos.size() == p.asideMemos.size();
}

bool exists(const QString& path) {
  struct stat st {};
  return ::lstat(name(path).constData(), &st) == 0;
}

bool sameFile(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  return ::stat(name(a).constData(), &sa) == 0 && ::stat(name(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Steps 3 and 4, for the writer and for a later open alike; each step is
// skipped when a crash came after it already.
void complete(const Plan& p) {
  const bool newDbfWaiting = exists(p.at(p.newDbf));
  const bool newMemoWaiting = !p.newMemo.isEmpty() && exists(p.at(p.newMemo));
  if (newDbfWaiting && exists(p.at(p.dbf))) renameOver(p.at(p.dbf), p.at(p.asideDbf));
  for (int i = 0; i < p.oldMemos.size(); ++i) {
    const QString old = p.at(p.oldMemos[i]);
    if (!exists(old)) continue;
    // Once the new memo file is in place, a name that reaches it (the same
    // name, or another letter case on a file system that ignores case) is
    // the new file, not an old one.
    if (!p.memo.isEmpty() && !newMemoWaiting && sameFile(old, p.at(p.memo))) continue;
    renameOver(old, p.at(p.asideMemos[i]));
  }
  if (newMemoWaiting) renameOver(p.at(p.newMemo), p.at(p.memo));
  if (newDbfWaiting) renameOver(p.at(p.newDbf), p.at(p.dbf));
  syncFolder(p.folder);
  removeFile(p.at(p.asideDbf));
  for (const QString& a : p.asideMemos) removeFile(p.at(a));
  // The old production index does not fit the new table.
  const QString mdx = QFileInfo(p.dbf).completeBaseName() + QStringLiteral(".mdx");
  for (const QString& e : entries(p.folder))
    if (e.compare(mdx, Qt::CaseInsensitive) == 0) removeFile(p.at(e));
  // A marker that a crash brings back does no harm: its steps are done.
  removeFile(p.at(markerName(p.dbf)));
}

// Holds an exclusive lock on a marker file while its replacement runs.
struct MarkerLock {
  int fd = -1;
  ~MarkerLock() {
    if (fd >= 0) ::close(fd);
  }
};

bool processGone(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

// Temporary files of replacements: ".<file>.tmp<pid>-<n>" and
// ".<file>.old<pid>-<n>", where <file> is the table, its memo file or its
// marker without the leading dot.
const QRegularExpression& tempPattern() {
  static const QRegularExpression re(QStringLiteral("^\\.(.+)\\.(?:tmp|old)(\\d+)-\\d+$"));
  return re;
}

}  // namespace

void replaceTable(const QString& dbfPath, const QString& newDbf, const QString& newMemo, TempFiles& temps) {
  const QFileInfo fi(dbfPath);
  Plan p;
  p.folder = fi.path();
  p.dbf = fi.fileName();
  p.newDbf = QFileInfo(newDbf).fileName();
  p.asideDbf = QFileInfo(hiddenName(dbfPath, "old")).fileName();
  if (!newMemo.isEmpty()) {
    p.memo = QFileInfo(newMemoPath(dbfPath)).fileName();
    p.newMemo = QFileInfo(newMemo).fileName();
  }
  const QString memoName = fi.completeBaseName() + QStringLiteral(".dbt");
  for (const QString& e : entries(p.folder))
    if (e.compare(memoName, Qt::CaseInsensitive) == 0) {
      p.oldMemos << e;
      p.asideMemos << QFileInfo(hiddenName(p.at(e), "old")).fileName();
    }

  // Only files are replaced: a folder (or anything else) of the table's or
  // the memo file's name stays where it is, and the table is not written.
  auto keineDatei = [](const QString& pfad) {
    struct stat st {};
    return ::stat(name(pfad).constData(), &st) == 0 && !S_ISREG(st.st_mode);
  };
  if (keineDatei(dbfPath)) fail(dbfPath, QStringLiteral("Unter diesem Namen steht ein Ordner, keine Datei."));
  QStringList memos = p.oldMemos;
  if (!newMemo.isEmpty()) memos << p.memo;
  for (const QString& e : memos)
    if (keineDatei(p.at(e)))
      fail(dbfPath, QStringLiteral("Unter dem Namen der Memodatei „%1“ steht ein Ordner, keine Datei.").arg(p.at(e)));

  if (p.oldMemos.isEmpty() && !exists(p.at(p.dbf))) {
    // Nothing old to keep: a crash between the two renames leaves a memo
    // file without a table, which the next replacement removes.
    if (!newMemo.isEmpty()) renameOver(newMemo, p.at(p.memo));
    temps.committed(newMemo);
    renameOver(newDbf, dbfPath);
    temps.committed(newDbf);
    syncFolder(p.folder);
    return;
  }
  const QString marker = p.at(markerName(p.dbf));
  const QString markerTmp = temps.add(p.at(p.dbf + QStringLiteral(".replace")));
  {
    OutFile out(markerTmp);
    out.write(encodePlan(p));
    out.finish();
  }
  MarkerLock held;
  held.fd = ::open(name(markerTmp).constData(), O_RDWR | O_CLOEXEC);
  if (held.fd < 0) ioFail(markerTmp, errno);
  tryLock(held.fd, F_WRLCK);  // a fresh file: nobody else holds it
  renameOver(markerTmp, marker);
  temps.committed(markerTmp);
  syncFolder(p.folder);
  // From here on the new table is the one: the next open completes what a
  // crash interrupts.
  temps.committed(newDbf);
  if (!newMemo.isEmpty()) temps.committed(newMemo);
  complete(p);
}

void recoverTable(const QString& dbfPath) {
  const QFileInfo fi(dbfPath);
  const QString folder = fi.path();
  if (!QFileInfo(folder).isDir()) return;
  const QString table = fi.fileName();
  const QString base = fi.completeBaseName();
  const QString marker = markerName(table);
  auto ours = [&](const QString& file) {
    return file.compare(table, Qt::CaseInsensitive) == 0 ||
           file.compare(base + QStringLiteral(".dbt"), Qt::CaseInsensitive) == 0 ||
           file.compare(markerName(table).mid(1), Qt::CaseInsensitive) == 0;
  };
  // First the markers: complete what a crash interrupted.
  for (const QString& e : entries(folder)) {
    if (e.compare(marker, Qt::CaseInsensitive) != 0) continue;
    const QString path = folder + QLatin1Char('/') + e;
    MarkerLock lock;
    lock.fd = ::open(name(path).constData(), O_RDWR | O_CLOEXEC);
    if (lock.fd < 0) continue;  // completed meanwhile
    if (!tryLock(lock.fd, F_WRLCK)) {
      // Another process is replacing the table right now: wait for it.
      if (!waitFor([&] { return !exists(path); }))
        fail(dbfPath, QStringLiteral("Ein anderes Programm ersetzt die Tabelle gerade; bitte versuchen Sie es "
                                     "später noch einmal."));
      continue;
    }
    // The writer may have finished between the open and the lock.
    struct stat held {}, now {};
    if (::fstat(lock.fd, &held) != 0 || ::stat(name(path).constData(), &now) != 0 || held.st_ino != now.st_ino ||
        held.st_dev != now.st_dev)
      continue;
    QFile f(path);
    Plan p;
    if (!f.open(QIODevice::ReadOnly) || !decodePlan(f.readAll(), folder, p) || !ours(p.dbf)) continue;
    complete(p);
  }
  // Then the temporary files that no running replacement uses.
  const bool markerLeft = exists(folder + QLatin1Char('/') + marker);
  for (const QString& e : entries(folder)) {
    if (!e.startsWith(QLatin1Char('.')) || markerLeft) continue;
    const auto m = tempPattern().match(e);
    if (!m.hasMatch() || !ours(m.captured(1))) continue;
    const QString path = folder + QLatin1Char('/') + e;
    const qint64 pid = m.captured(2).toLongLong();
    bool inUse = !processGone(pid);
    if (pid == ::getpid()) {
      std::lock_guard lock(liveMutex());
      inUse = liveNames().count(path) > 0;
    }
    if (!inUse) removeFile(path);
  }
}

// ---- damage -------------------------------------------------------------------

namespace {
std::mutex& damageMutex() {
  static std::mutex m;
  return m;
}
std::map<QString, QStringList>& damageNotes() {
  static std::map<QString, QStringList> m;
  return m;
}
std::set<QString>& damageSeen() {
  static std::set<QString> s;
  return s;
}
}  // namespace

std::function<void(const QString&)>& damageHandler() {
  static std::function<void(const QString&)> h;
  return h;
}

void noteDamage(const QString& path, const char* kind, const QString& message) {
  {
    std::lock_guard lock(damageMutex());
    if (!damageSeen().insert(path + QLatin1Char('|') + QLatin1String(kind)).second) return;
    damageNotes()[path] << message;
  }
  if (damageHandler())
    damageHandler()(message);
  else
    qWarning("%s", message.toUtf8().constData());
}

QStringList damageOf(const QString& path) {
  std::lock_guard lock(damageMutex());
  auto it = damageNotes().find(path);
  return it == damageNotes().end() ? QStringList() : it->second;
}

}  // namespace detail

}  // namespace dbf

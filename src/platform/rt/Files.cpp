// File helpers: the program folder, DOS-style name lookup, block copy.
#include "platform/rt/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <vector>

#include "platform/rt/Errors.h"

namespace rt {

QString programDir() {
  QString dir = qEnvironmentVariable("VIRDO_PROGRAMMVERZEICHNIS");
  if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath();
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

QString resolveCase(const QString& path) {
  if (path.isEmpty() || QFileInfo::exists(path)) return path;
  const QString clean = QDir::cleanPath(path);
  const bool absolute = clean.startsWith(QLatin1Char('/'));
  const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString cur = absolute ? QStringLiteral("/") : QString();
  for (int i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    auto join = [&](const QString& name) {
      if (cur.isEmpty()) return name;
      return cur.endsWith(QLatin1Char('/')) ? cur + name : cur + QLatin1Char('/') + name;
    };
    QString exact = join(part);
    if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(exact)) {
      cur = exact;
      continue;
    }
    const QDir dir(cur.isEmpty() ? QStringLiteral(".") : cur);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString found;
    for (const QString& e : entries)
      if (e.compare(part, Qt::CaseInsensitive) == 0) {
        found = e;
        break;
      }
    if (found.isEmpty()) return path;
    cur = join(found);
  }
  return cur;
}

bool existsNoCase(const QString& path) { return QFileInfo::exists(resolveCase(path)); }

namespace {
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

void copyFileBlocks(const QString& from, const QString& to, int blockSize) {
  if (blockSize <= 0) blockSize = 2048;
  const QByteArray src = QFile::encodeName(from);
  const QByteArray dst = QFile::encodeName(to);
  Fd in;
  in.fd = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
  if (in.fd < 0) throwIoFromErrno(errno, from);
  struct stat sIn {}, sOut {};
  if (::fstat(in.fd, &sIn) != 0) throwIoFromErrno(errno, from);
  if (::stat(dst.constData(), &sOut) == 0 && sIn.st_dev == sOut.st_dev && sIn.st_ino == sOut.st_ino)
    return;  // same file: truncating the target would lose the source
  Fd out;
  out.fd = ::open(dst.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out.fd < 0) throwIoFromErrno(errno, to);
  std::vector<char> buf(static_cast<size_t>(blockSize));
  auto fail = [&](int err, const QString& file) {
    ::close(out.fd);
    out.fd = -1;
    throwIoFromErrno(err, file);
  };
  for (;;) {
    const ssize_t n = ::read(in.fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, from);
    }
    if (n == 0) break;
    ssize_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(out.fd, buf.data() + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        fail(errno, to);
      }
      if (w == 0) fail(ENOSPC, to);
      done += w;
    }
  }
  if (::close(out.fd) != 0) {
    out.fd = -1;
    throwIoFromErrno(errno, to);
  }
  out.fd = -1;
}

qint64 preadAll(int fd, char* buf, qint64 n, qint64 off) {
  qint64 done = 0;
  while (done < n) {
    const ssize_t r = ::pread(fd, buf + done, size_t(n - done), off + done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    done += r;
  }
  return done;
}

}  // namespace rt

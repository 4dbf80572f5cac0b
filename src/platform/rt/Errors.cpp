#include "platform/rt/Errors.h"

#include <QFileInfo>
#include <cerrno>

namespace rt {

int ioCodeFromErrno(int err) noexcept {
  switch (err) {
    case ENOENT: return io::kFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return io::kPathNotFound;
    case EMFILE: case ENFILE: return io::kTooManyFiles;
    case EACCES: case EPERM: case EROFS: case EEXIST: case EISDIR: case ETXTBSY:
    case EBUSY: return io::kAccessDenied;
    case EBADF: return io::kInvalidHandle;
    case ENOSPC: case EFBIG: case EDQUOT: return io::kWriteError;
    case EIO: return io::kReadError;
    default: return io::kWriteError;
  }
}

void throwIoFromErrno(int err) { throw IoError(ioCodeFromErrno(err)); }

int ioCodeFromErrno(int err, const QString& path) {
  if (err == ENOENT && !QFileInfo(QFileInfo(path).absolutePath()).isDir()) return io::kPathNotFound;
  return ioCodeFromErrno(err);
}

void throwIoFromErrno(int err, const QString& path) { throw IoError(ioCodeFromErrno(err, path)); }

}  // namespace rt

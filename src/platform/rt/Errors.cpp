#include "platform/rt/Errors.h"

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

}  // namespace rt

#include "platform/rt/TextWriter.h"

#include <QFile>
#include <cerrno>

#include "platform/rt/Errors.h"

namespace rt {

TextWriter::TextWriter(const QString& path, CodePage cp) : path_(path), cp_(cp) {
  f_ = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!f_) throwIoFromErrno(errno, path);
}

TextWriter::~TextWriter() {
  if (f_) std::fclose(f_);
}

void TextWriter::writeBytes(const QByteArray& b) {
  if (!f_) throw IoError(io::kFileNotOpen);
  if (b.isEmpty()) return;
  errno = 0;
  if (std::fwrite(b.constData(), 1, size_t(b.size()), f_) != size_t(b.size()))
    throwIoFromErrno(errno ? errno : ENOSPC);
}

void TextWriter::write(const QString& text) { writeBytes(encode(text, cp_)); }

void TextWriter::writeLine(const QString& text) {
  QByteArray b = encode(text, cp_);
  b.append("\r\n", 2);
  writeBytes(b);
}

void TextWriter::close() {
  if (!f_) throw IoError(io::kFileNotOpen);
  std::FILE* f = f_;
  f_ = nullptr;
  errno = 0;
  const bool flushed = std::fflush(f) == 0;
  const int err = errno;
  if (std::fclose(f) != 0 || !flushed) throwIoFromErrno(err ? err : ENOSPC);
}

}  // namespace rt

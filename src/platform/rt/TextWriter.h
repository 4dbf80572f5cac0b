// A text file written line by line in one code page, the successor of the old
// run time's Text files: the report (Windows-1252) and the experiment
// configuration files (DOS 850) go through it.
//
// Lines end in CR LF. Every write is checked: a failure raises IoError with
// the old error number. The file is created (or emptied) by the constructor.
#pragma once

#include <QString>
#include <cstdio>

#include "platform/rt/CodePage.h"

namespace rt {

class TextWriter {
 public:
  TextWriter(const QString& path, CodePage cp);
  ~TextWriter();  // closes without raising; call close() to see a failure
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void write(const QString& text);
  void writeLine(const QString& text = QString());
  void close();  // flushes and closes; raises IoError when that fails
  bool isOpen() const noexcept { return f_ != nullptr; }
  const QString& path() const noexcept { return path_; }

 private:
  void writeBytes(const QByteArray& b);
  QString path_;
  CodePage cp_;
  std::FILE* f_ = nullptr;
};

}  // namespace rt

// File helpers: the program folder, DOS-style name lookup, block copy, whole
// positioned reads.
#pragma once

#include <QString>

namespace rt {

// The folder of the program file with a trailing '/'. The environment variable
// VIRDO_PROGRAMMVERZEICHNIS overrides it (tests, read-only installs).
QString programDir();

// An existing file or folder whose exact name is missing is found without
// regard to case, component by component (a project copied from Windows may
// hold "studied.dbf" where the program asks for "STUDIED.DBF"). Returns the
// path as it exists on disk, or `path` unchanged when nothing matches.
QString resolveCase(const QString& path);
bool existsNoCase(const QString& path);

// Copies `from` to `to` in blocks of `blockSize` bytes, replacing `to`. A copy
// of a file onto itself does nothing (truncating the target would lose the
// source). A read or write failure, a short write on a full disk included,
// raises IoError at once, naming the file; the target keeps what was written
// up to then.
void copyFileBlocks(const QString& from, const QString& to, int blockSize = 2048);

// Reads n bytes at off into buf, going on after short reads and interrupts.
// Returns the bytes read (fewer than n only at the end of the file), or -1
// with errno set; the table readers turn that into their own errors.
qint64 preadAll(int fd, char* buf, qint64 n, qint64 off);

}  // namespace rt

#include "platform/db/BlobStream.h"

namespace db {

BlobStream::BlobStream(Field& field, QIODevice::OpenMode mode, QObject* parent)
    : QBuffer(parent), field_(field) {
  if (mode & QIODevice::ReadOnly) bytes_ = field.asBytes();
  setBuffer(&bytes_);
  open(mode & QIODevice::WriteOnly ? (QIODevice::WriteOnly | QIODevice::Truncate) : QIODevice::ReadOnly);
}

void BlobStream::commit() { field_.setAsBytes(bytes_); }

}  // namespace db

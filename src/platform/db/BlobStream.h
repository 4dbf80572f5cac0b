// Memory streams over BLOB and memo fields: the matrix code reads and writes
// 6-byte reals through a QIODevice.
//
// Reading: the field's bytes are in the buffer from construction on.
// Writing: the buffer starts empty; commit() stores it into the field (the
// record must be in edit or insert state). Nothing is written without commit.
#pragma once

#include <QBuffer>

#include "platform/db/Field.h"

namespace db {

class BlobStream : public QBuffer {
  Q_OBJECT

 public:
  // mode is QIODevice::ReadOnly or QIODevice::WriteOnly.
  BlobStream(Field& field, QIODevice::OpenMode mode, QObject* parent = nullptr);
  void commit();

 private:
  Field& field_;
  QByteArray bytes_;
};

}  // namespace db

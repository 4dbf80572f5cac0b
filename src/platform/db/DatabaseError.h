// Errors of the dataset layer.
//
// DatabaseError is what the old database engine raised: a German message that
// names the table or field. NotEditingError is the one failure that callers
// which "ignore post failures" catch by type: a post (or a field write)
// outside edit or insert state. Every other failure is a real error.
#pragma once

#include "platform/rt/Errors.h"

namespace db {

class DatabaseError : public rt::Error {
 public:
  using rt::Error::Error;
};

class NotEditingError : public DatabaseError {
 public:
  NotEditingError()
      : DatabaseError(QStringLiteral("Die Datenmenge befindet sich nicht im Bearbeitungs- oder Einfügemodus.")) {}
};

// A value outside a field's minimum and maximum.
class FieldRangeError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

}  // namespace db

// The one conversion of dBASE field values: between a value of a field's kind,
// the bytes a table file stores, and text. The table file (DbfFile), the
// dataset fields (db::Field) and batch moves all convert through here, so a
// value comes out the same whichever way it is stored.
//
// Values of a field kind (what DbfFile::value gives; null means empty):
//   C, M  QString        N, F  double        D  QDate
//   L     bool           B, G  QByteArray
//
// Stored form of a plain field (its `length` bytes in the record):
//   C     the text in the table's code page, padded with blanks, cut to the width
//   N, F  right-aligned, `decimals` digits after '.', blank when empty; a
//         number too wide for the field is refused, never cut
//   D     YYYYMMDD, years 1 to 9999; blank when empty
//   L     'T' or 'F', blank when empty. Read: T, t, Y, y (and J, j, which
//         German writers use) true; F, f, N, n false; blank and '?' empty
// Memo fields (M, B, G) store their bytes in the memo file: M the text in the
// table's code page, B and G the bytes as they are.
//
// Converting a value to a kind (toKind), the same wherever it happens:
//   to C, M   the value's text (below); C cut to its width in characters
//   to N, F   a number as it is (finite only), a logical as 1 or 0, text
//             parsed with '.' or ',' as decimal separator; blank text is empty
//   to D      a date (of a date-time, its date), text as dd.MM.yyyy, d.M.yyyy,
//             yyyy-MM-dd or yyyyMMdd; blank text is empty; a number is no date
//   to L      a logical, a number (true unless 0), text by its first character
//             (T, Y, J true; F, N false; blank or '?' empty)
//   to B, G   bytes as they are, anything else its text in Windows-1252
// A value with no form of the kind is refused: the table file raises an error
// naming the field, a dataset field a database error, and a batch move leaves
// the field empty.
//
// Text of a value (text): numbers with '.' and up to 15 significant digits,
// whole numbers without decimals; dates dd.MM.yyyy; logicals "T"/"F" (the
// letters a logical field stores: the program's option flags are one-letter
// text fields holding "J" or "N", which the program writes as text); bytes
// read as Windows-1252. displayText is the same for people, with a decimal
// comma (3.5 shows as "3,5"); it is never stored by the engine.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/dbf/DbfFile.h"
#include "platform/rt/CodePage.h"

namespace dbf::codec {

bool isMemoType(char type);

QString text(const QVariant& value);
QString displayText(const QVariant& value);

// Text read as a value of one kind. An engaged null QVariant is an empty
// value (blank text); nullopt means the text is no value of that kind.
std::optional<QVariant> parseNumber(const QString& text);
std::optional<QVariant> parseDate(const QString& text);
std::optional<QVariant> parseLogical(const QString& text);

// `value` as a value of the kind of field type `type` ('C', 'N', ...), by the
// rules above; a C text is cut to `length` characters when length > 0.
// nullopt when the value has no form of that kind.
std::optional<QVariant> toKind(const QVariant& value, char type, int length = 0);

// The stored bytes of a plain (not memo) field and back. encode says Invalid
// for a value with no form of the field's kind and DoesNotFit for a number
// too wide for the field or a date outside the years 1 to 9999; decode gives
// nullopt for bytes that are no value of the field's type (a damaged field).
enum class Status { Ok, Invalid, DoesNotFit };
std::optional<QVariant> decode(const FieldDef& field, const char* bytes, rt::CodePage cp);
// The length of a stored text of `n` bytes without its trailing blanks and
// NULs, and that text decoded (never null).
int textLength(const char* bytes, int n);
QString decodeText(const FieldDef& field, const char* bytes, rt::CodePage cp);
// The same, the value returned directly (the table file's read path): `ok`
// says false where the other gives nullopt.
QVariant decode(const FieldDef& field, const char* bytes, rt::CodePage cp, bool& ok);
// The common case of a stored number, read straight from its `len` bytes:
// optional blanks, an optional '-', 1 to 15 digits with at most one '.'
// that has a digit after it, optional blanks. nullopt for anything else,
// which decode leaves to the general parse; where it gives a value, the general parse
// gives the same double.
std::optional<double> plainNumber(const char* bytes, int len);
Status encode(const FieldDef& field, const QVariant& value, rt::CodePage cp, char* dst);

// The bytes a memo field stores for `value`; empty means no memo (an empty
// text or BLOB is stored so). Bytes given for an M field are taken as text
// in the table's code page already.
QByteArray memoBytes(const FieldDef& field, const QVariant& value, rt::CodePage cp);
QVariant memoValue(const FieldDef& field, QByteArray bytes, rt::CodePage cp);

}  // namespace dbf::codec

// Tokenizer of the local-SQL dialect.
//
// The dialect differs from SQLite's in one way that matters for tokens: a
// double-quoted token is a table path, a column or a string literal depending
// on where it stands, so the tokenizer keeps it as its own kind and leaves the
// decision to the translator. Blanks and comments are dropped; every token
// keeps its offset in the text for error messages.
#pragma once

#include <QList>
#include <QString>

#include "platform/rt/Errors.h"

namespace sql {

// Errors of the SQL layer: a clear German message naming what failed.
class SqlError : public rt::Error {
  using rt::Error::Error;
};

struct Token {
  enum Kind {
    Word,          // identifier or keyword, text as written
    Number,        // numeric literal, text as written
    SingleQuoted,  // 'text', text holds the value ('' folded to ')
    DoubleQuoted,  // "text", text holds the value ("" folded to ")
    Blob,          // X'0A1B', text holds the hex digits
    Param,         // :NAME, text holds NAME
    Symbol,        // operator or punctuation, text as written
  };
  Kind kind = Symbol;
  QString text;
  int pos = 0;

  bool is(Kind k, const char* s) const { return kind == k && text.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; }
  bool isWord(const char* s) const { return is(Word, s); }
  bool isSymbol(const char* s) const { return kind == Symbol && text == QLatin1String(s); }
};

// Splits `text` into tokens. SqlError on an unterminated literal or comment,
// or a character that belongs to no token.
QList<Token> tokenize(const QString& text);

// Statements separated by ';' at any place outside literals; empty ones dropped.
QList<QList<Token>> splitStatements(const QList<Token>& tokens);

// SQL text pieces for SQLite: a string literal and a quoted identifier.
QString quoteLiteral(const QString& value);
QString quoteIdentifier(const QString& name);

}  // namespace sql

// Tokenizer of the local-SQL dialect; see Tokenizer.h.
#include "platform/sql/Tokenizer.h"

namespace sql {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

[[noreturn]] void fail(const QString& what, int pos) {
  throw SqlError(QStringLiteral("SQL-Fehler: %1 an Position %2").arg(what).arg(pos + 1));
}

// Reads a literal closed by `quote`, where a doubled quote stands for one.
QString readQuoted(const QString& s, int& i, QChar quote, const char* what) {
  const int start = i;
  QString value;
  ++i;
  for (;;) {
    if (i >= s.size()) fail(QString::fromLatin1(what), start);
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        value += quote;
        i += 2;
        continue;
      }
      ++i;
      return value;
    }
    value += s[i++];
  }
}

}  // namespace

QList<Token> tokenize(const QString& s) {
  QList<Token> out;
  int i = 0;
  const int n = s.size();
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
      while (i < n && s[i] != u'\n' && s[i] != u'\r') ++i;
      continue;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      const int start = i;
      const int end = s.indexOf(QLatin1String("*/"), i + 2);
      if (end < 0) fail(QStringLiteral("Kommentar ohne Ende"), start);
      i = end + 2;
      continue;
    }
    Token t;
    t.pos = i;
    if ((c == u'x' || c == u'X') && i + 1 < n && s[i + 1] == u'\'') {
      ++i;
      t.kind = Token::Blob;
      t.text = readQuoted(s, i, u'\'', "Literal ohne schließendes Hochkomma");
    } else if (isWordStart(c)) {
      int j = i;
      while (j < n && isWordChar(s[j])) ++j;
      t.kind = Token::Word;
      t.text = s.mid(i, j - i);
      i = j;
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
      int j = i;
      while (j < n && s[j].isDigit()) ++j;
      if (j < n && s[j] == u'.') {
        ++j;
        while (j < n && s[j].isDigit()) ++j;
      }
      if (j < n && (s[j] == u'e' || s[j] == u'E')) {
        int k = j + 1;
        if (k < n && (s[k] == u'+' || s[k] == u'-')) ++k;
        if (k < n && s[k].isDigit()) {
          j = k;
          while (j < n && s[j].isDigit()) ++j;
        }
      }
      t.kind = Token::Number;
      t.text = s.mid(i, j - i);
      i = j;
    } else if (c == u'\'') {
      t.kind = Token::SingleQuoted;
      t.text = readQuoted(s, i, u'\'', "Literal ohne schließendes Hochkomma");
    } else if (c == u'"') {
      t.kind = Token::DoubleQuoted;
      t.text = readQuoted(s, i, u'"', "Name ohne schließendes Anführungszeichen");
    } else if (c == u':' && i + 1 < n && isWordStart(s[i + 1])) {
      int j = i + 1;
      while (j < n && isWordChar(s[j])) ++j;
      t.kind = Token::Param;
      t.text = s.mid(i + 1, j - i - 1);
      i = j;
    } else {
      static const char* const two[] = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>"};
      t.kind = Token::Symbol;
      for (const char* op : two) {
        if (s.mid(i, 2) == QLatin1String(op)) {
          t.text = QString::fromLatin1(op);
          break;
        }
      }
      if (t.text.isEmpty()) {
        if (!QStringLiteral("=<>+-*/%(),.;&|~").contains(c)) fail(QStringLiteral("unerwartetes Zeichen '%1'").arg(c), i);
        t.text = c;
      }
      i += t.text.size();
    }
    out.append(t);
  }
  return out;
}

QList<QList<Token>> splitStatements(const QList<Token>& tokens) {
  QList<QList<Token>> out;
  QList<Token> cur;
  for (const Token& t : tokens) {
    if (t.isSymbol(";")) {
      if (!cur.isEmpty()) out.append(cur);
      cur.clear();
    } else {
      cur.append(t);
    }
  }
  if (!cur.isEmpty()) out.append(cur);
  return out;
}

QString quoteLiteral(const QString& value) {
  QString v = value;
  v.replace(u'\'', QLatin1String("''"));
  return u'\'' + v + u'\'';
}

QString quoteIdentifier(const QString& name) {
  QString v = name;
  v.replace(u'"', QLatin1String("\"\""));
  return u'"' + v + u'"';
}

}  // namespace sql

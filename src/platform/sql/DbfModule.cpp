// The "dbf" virtual-table module; see DbfModule.h.
#include "platform/sql/DbfModule.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <map>
#include <optional>

#include "platform/dbf/FieldCodec.h"
#include "platform/rt/CodePage.h"
#include "platform/sql/Tokenizer.h"

namespace sql {

namespace {

// Text values are kept as the UTF-8 SQLite compares (and xColumn gives).
struct EqIndex {
  quint64 generation = ~quint64(0);
  QHash<QByteArray, QList<int>> text;
  QHash<double, QList<int>> number;
};

struct Vtab {
  sqlite3_vtab base{};
  std::shared_ptr<TableFile> file;
  QList<dbf::FieldDef> fields;
  std::map<int, EqIndex> indexes;

  const EqIndex& index(int col) {
    EqIndex& ix = indexes[col];
    if (ix.generation == file->generation()) return ix;
    ix.text.clear();
    ix.number.clear();
    const bool textual = fields[col].type == 'C';
    const int n = file->recordCount();
    for (int rec = 0; rec < n; ++rec) {
      if (file->isDeleted(rec)) continue;
      const QVariant v = file->value(rec, col);
      if (v.isNull()) continue;
      if (textual)
        ix.text[v.toString().toUtf8()].append(rec);
      else
        ix.number[v.toDouble()].append(rec);
    }
    ix.generation = file->generation();
    return ix;
  }
};

struct Cursor {
  sqlite3_vtab_cursor base{};
  Vtab* tab = nullptr;
  bool useList = false;
  QList<int> list;
  int pos = 0;   // into list, or the record number
  int end = 0;   // record count when the scan started

  int rec() const { return useList ? list[pos] : pos; }
  bool eof() const { return useList ? pos >= list.size() : pos >= end; }
  void skipDeleted() {
    while (!eof() && tab->file->isDeleted(rec())) ++pos;
  }
};

void setError(sqlite3_vtab* vt, const QString& message) {
  sqlite3_free(vt->zErrMsg);
  vt->zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
}

// Runs `f`, turning an exception into an SQLite error on the table.
template <class F>
int guarded(sqlite3_vtab* vt, F&& f) {
  try {
    return f();
  } catch (const rt::Error& e) {
    setError(vt, e.message());
  } catch (const std::exception& e) {
    setError(vt, QString::fromUtf8(e.what()));
  }
  return SQLITE_ERROR;
}

// Order key of the UTF-8 character at p: its Windows-1252 code, above all of
// them the characters the code page lacks.
unsigned ansiKey(const unsigned char* p, int n) {
  unsigned c = p[0];
  int len = 1;
  if (c >= 0xF0 && n >= 4) c = ((c & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu), len = 4;
  else if (c >= 0xE0 && n >= 3) c = ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu), len = 3;
  else if (c >= 0xC0 && n >= 2) c = ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu), len = 2;
  if (len == 1 || c > 0xFFFF) return c < 0x80 ? c : 0x100 + c;
  const unsigned char b = rt::encodeChar(char16_t(c), rt::CodePage::Windows1252);
  return b == '?' ? 0x100 + c : b;
}

// The "ANSI" collation of text columns: trailing blanks ignored (the pad of a
// dBASE field), then by character code in the files' code page. Equal exactly
// when RTRIM says so.
int ansiCompare(void*, int n1, const void* v1, int n2, const void* v2) {
  const auto* a = static_cast<const unsigned char*>(v1);
  const auto* b = static_cast<const unsigned char*>(v2);
  while (n1 > 0 && a[n1 - 1] == ' ') --n1;
  while (n2 > 0 && b[n2 - 1] == ' ') --n2;
  const int n = std::min(n1, n2);
  int i = 0;
  while (i < n && a[i] == b[i]) ++i;
  if (i == n) return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
  // An ASCII character is below every other in both orders.
  if (a[i] < 0x80 || b[i] < 0x80) return a[i] < b[i] ? -1 : 1;
  while (i > 0 && (a[i] & 0xC0) == 0x80) --i;  // back to the character's start
  const unsigned ka = ansiKey(a + i, n1 - i), kb = ansiKey(b + i, n2 - i);
  return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

int xConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char** err) {
  auto* slot = static_cast<std::shared_ptr<TableFile>*>(aux);
  if (!*slot) {
    *err = sqlite3_mprintf("dbf: keine Tabellendatei angegeben");
    return SQLITE_ERROR;
  }
  auto tab = std::make_unique<Vtab>();
  tab->file = std::move(*slot);
  slot->reset();
  tab->fields = tab->file->fields();
  QStringList cols;
  for (const dbf::FieldDef& f : tab->fields) cols << quoteIdentifier(f.name) + u' ' + declaredType(f);
  const QByteArray decl = QStringLiteral("CREATE TABLE x(%1)").arg(cols.join(u',')).toUtf8();
  const int rc = sqlite3_declare_vtab(db, decl.constData());
  if (rc != SQLITE_OK) {
    *err = sqlite3_mprintf("dbf: %s", sqlite3_errmsg(db));
    return rc;
  }
  *out = &tab.release()->base;
  return SQLITE_OK;
}

int xDisconnect(sqlite3_vtab* vt) {
  delete reinterpret_cast<Vtab*>(vt);
  return SQLITE_OK;
}

int xBestIndex(sqlite3_vtab* vt, sqlite3_index_info* info) {
  auto* tab = reinterpret_cast<Vtab*>(vt);
  const double rows = std::max(1, tab->file->recordCount());
  info->idxNum = 0;
  info->estimatedCost = rows;
  info->estimatedRows = sqlite3_int64(rows);
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
    if (c.iColumn < 0) {
      info->idxNum = -1;
    } else {
      const char t = tab->fields[c.iColumn].type;
      if (t != 'C' && t != 'N' && t != 'F') continue;
      // The hash holds values as the column compares them; another collation
      // (NOCASE) could match more than the hash returns.
      const char* coll = sqlite3_vtab_collation(info, i);
      if (t == 'C' && coll && sqlite3_stricmp(coll, "ANSI") != 0 && sqlite3_stricmp(coll, "RTRIM") != 0 &&
          sqlite3_stricmp(coll, "BINARY") != 0)
        continue;
      info->idxNum = c.iColumn + 1;
    }
    info->aConstraintUsage[i].argvIndex = 1;
    info->aConstraintUsage[i].omit = 0;
    info->estimatedCost = 2;
    info->estimatedRows = info->idxNum == -1 ? 1 : 4;
    if (info->idxNum == -1) info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
    break;
  }
  return SQLITE_OK;
}

int xOpen(sqlite3_vtab* vt, sqlite3_vtab_cursor** out) {
  auto* c = new Cursor;
  c->tab = reinterpret_cast<Vtab*>(vt);
  *out = &c->base;
  return SQLITE_OK;
}

int xClose(sqlite3_vtab_cursor* cur) {
  delete reinterpret_cast<Cursor*>(cur);
  return SQLITE_OK;
}

int xFilter(sqlite3_vtab_cursor* cur, int idxNum, const char*, int argc, sqlite3_value** argv) {
  auto* c = reinterpret_cast<Cursor*>(cur);
  return guarded(cur->pVtab, [&] {
    Vtab* tab = c->tab;
    c->useList = false;
    c->list.clear();
    c->pos = 0;
    c->end = tab->file->recordCount();
    if (idxNum != 0 && argc == 1) {
      sqlite3_value* v = argv[0];
      const int vt = sqlite3_value_type(v);
      if (idxNum == -1) {
        if (vt == SQLITE_INTEGER) {
          const int r = tab->file->recordOfRowId(sqlite3_value_int64(v));
          c->useList = true;
          if (r >= 0 && r < c->end) c->list.append(r);
        }
      } else {
        const int col = idxNum - 1;
        const bool textual = tab->fields[col].type == 'C';
        if (textual && vt == SQLITE_TEXT) {
          const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
          int n = sqlite3_value_bytes(v);
          while (n > 0 && p[n - 1] == ' ') --n;  // the pad a stored text never keeps
          c->useList = true;
          c->list = tab->index(col).text.value(QByteArray::fromRawData(p, n));
        } else if (!textual && (vt == SQLITE_INTEGER || vt == SQLITE_FLOAT)) {
          c->useList = true;
          c->list = tab->index(col).number.value(sqlite3_value_double(v));
        } else if (vt == SQLITE_NULL) {
          c->useList = true;  // = NULL matches nothing
        }
      }
    }
    c->skipDeleted();
    return SQLITE_OK;
  });
}

int xNext(sqlite3_vtab_cursor* cur) {
  auto* c = reinterpret_cast<Cursor*>(cur);
  return guarded(cur->pVtab, [&] {
    ++c->pos;
    c->skipDeleted();
    return SQLITE_OK;
  });
}

int xEof(sqlite3_vtab_cursor* cur) { return reinterpret_cast<Cursor*>(cur)->eof() ? 1 : 0; }

// A date as SQL sees it, yyyy-MM-dd (what QDate gives for Qt::ISODate in
// the years 1 to 9999); false for a date without that form.
bool isoDate(const QDate& d, char* out) {
  int y = 0, m = 0, day = 0;
  d.getDate(&y, &m, &day);
  if (!d.isValid() || y < 1 || y > 9999) return false;
  auto two = [](char* p, int v) {
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
  };
  two(out, y / 100);
  two(out + 2, y % 100);
  out[4] = '-';
  two(out + 5, m);
  out[7] = '-';
  two(out + 8, day);
  return true;
}

// Gives SQLite the value of a plain dBASE field from its stored bytes where
// they have the common form: plain-ASCII text (its own UTF-8), a plain
// number, a blank number, a date of eight digits. False for anything else,
// which goes the general way (the same values, by the table file's codec).
bool fromStored(const dbf::FieldDef& f, const char* p, sqlite3_context* ctx) {
  switch (f.type) {
    case 'C': {
      const int n = dbf::codec::textLength(p, f.length);
      unsigned char any = 0;
      for (int i = 0; i < n; ++i) any |= static_cast<unsigned char>(p[i]);
      if (any & 0x80) return false;
      sqlite3_result_text(ctx, p, n, SQLITE_TRANSIENT);
      return true;
    }
    case 'N':
    case 'F':
      if (const std::optional<double> d = dbf::codec::plainNumber(p, f.length)) {
        sqlite3_result_double(ctx, *d);
        return true;
      }
      for (int i = 0; i < f.length; ++i)
        if (p[i] != ' ') return false;
      sqlite3_result_null(ctx);
      return true;
    case 'D': {
      int v[3] = {0, 0, 0};
      const int len[3] = {4, 2, 2};
      for (int i = 0, k = 0; i < 3; ++i)
        for (int j = 0; j < len[i]; ++j, ++k) {
          if (p[k] < '0' || p[k] > '9') return false;
          v[i] = v[i] * 10 + (p[k] - '0');
        }
      if (!QDate::isValid(v[0], v[1], v[2])) return false;  // zeros (empty) and damage the general way
      char iso[10] = {p[0], p[1], p[2], p[3], '-', p[4], p[5], '-', p[6], p[7]};
      sqlite3_result_text(ctx, iso, 10, SQLITE_TRANSIENT);
      return true;
    }
    default:
      return false;
  }
}

int xColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int col) {
  auto* c = reinterpret_cast<Cursor*>(cur);
  return guarded(cur->pVtab, [&] {
    const TableFile& file = *c->tab->file;
    if (col >= file.fieldCount()) {
      sqlite3_result_null(ctx);
      return SQLITE_OK;
    }
    // The common stored forms go to SQLite straight from the record bytes.
    if (const char* stored = file.fieldBytes(c->rec(), col); stored && fromStored(c->tab->fields[col], stored, ctx))
      return SQLITE_OK;
    const QVariant v = file.value(c->rec(), col);
    if (v.isNull()) {
      sqlite3_result_null(ctx);
      return SQLITE_OK;
    }
    switch (c->tab->fields[col].type) {
      case 'N':
      case 'F':
        sqlite3_result_double(ctx, v.toDouble());
        break;
      case 'L':
        sqlite3_result_int(ctx, v.toBool() ? 1 : 0);
        break;
      case 'D': {
        char iso[10];
        // Qt gives no ISO text outside those years: empty text, as before.
        sqlite3_result_text(ctx, iso, isoDate(v.toDate(), iso) ? 10 : 0, SQLITE_TRANSIENT);
        break;
      }
      case 'B':
      case 'G': {
        const QByteArray b = v.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
      }
      default: {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
      }
    }
    return SQLITE_OK;
  });
}

int xRowid(sqlite3_vtab_cursor* cur, sqlite3_int64* rowid) {
  auto* c = reinterpret_cast<Cursor*>(cur);
  *rowid = c->tab->file->rowId(c->rec());
  return SQLITE_OK;
}

QVariant fromSqlite(sqlite3_value* v, char type) {
  const int vt = sqlite3_value_type(v);
  if (vt == SQLITE_NULL) return {};
  auto text = [&] {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
  };
  switch (type) {
    case 'N':
    case 'F':
      if (vt == SQLITE_INTEGER) return double(sqlite3_value_int64(v));
      if (vt == SQLITE_FLOAT) return sqlite3_value_double(v);
      return text();
    case 'L':
      if (vt == SQLITE_INTEGER || vt == SQLITE_FLOAT) return sqlite3_value_double(v) != 0;
      return text();
    case 'D': {
      const QString s = text();
      QDate d = QDate::fromString(s, Qt::ISODate);
      if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
      return d.isValid() ? QVariant(d) : QVariant(s);
    }
    case 'B':
    case 'G':
      return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
      return text();
  }
}

int xUpdate(sqlite3_vtab* vt, int argc, sqlite3_value** argv, sqlite3_int64* rowid) {
  auto* tab = reinterpret_cast<Vtab*>(vt);
  return guarded(vt, [&] {
    TableFile& file = *tab->file;
    const auto recordOf = [&](sqlite3_value* id) {
      const int rec = file.recordOfRowId(sqlite3_value_int64(id));
      if (rec < 0) throw SqlError(QStringLiteral("Der Datensatz ist nicht mehr vorhanden"));
      return rec;
    };
    if (argc == 1) {
      file.remove(recordOf(argv[0]));
      return SQLITE_OK;
    }
    QList<QVariant> values;
    const int n = std::min<int>(argc - 2, int(tab->fields.size()));
    for (int k = 0; k < n; ++k) values.append(fromSqlite(argv[2 + k], tab->fields[k].type));
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
      *rowid = file.rowId(file.append(values));
      return SQLITE_OK;
    }
    const sqlite3_int64 old = sqlite3_value_int64(argv[0]);
    if (sqlite3_value_type(argv[1]) != SQLITE_INTEGER || sqlite3_value_int64(argv[1]) != old)
      throw SqlError(QStringLiteral("Die Satznummer (rowid) kann nicht geändert werden"));
    file.update(recordOf(argv[0]), values);
    return SQLITE_OK;
  });
}

// One statement is one transaction of each table it writes: SQLite begins it
// before the first change and commits or rolls it back at the end, so a
// statement that fails on row 11 leaves rows 1 to 10 as they were. A dBASE
// file stays locked against other processes' changes meanwhile; a Paradox
// table writes the statement's changes in xSync, where a failure still rolls
// the whole statement back (TableFile::begin).
int xBegin(sqlite3_vtab* vt) {
  auto* tab = reinterpret_cast<Vtab*>(vt);
  return guarded(vt, [&] {
    tab->file->begin();
    return SQLITE_OK;
  });
}

int xSync(sqlite3_vtab* vt) {
  auto* tab = reinterpret_cast<Vtab*>(vt);
  return guarded(vt, [&] {
    tab->file->sync();
    return SQLITE_OK;
  });
}

int xCommit(sqlite3_vtab* vt) {
  auto* tab = reinterpret_cast<Vtab*>(vt);
  return guarded(vt, [&] {
    tab->file->commit();
    return SQLITE_OK;
  });
}

int xRollback(sqlite3_vtab* vt) {
  auto* tab = reinterpret_cast<Vtab*>(vt);
  return guarded(vt, [&] {
    if (tab->file->rollback()) return SQLITE_OK;
    setError(vt, QStringLiteral("Tabelle „%1“: Die Änderungen der gescheiterten Anweisung ließen sich nicht ganz "
                                "zurücknehmen.")
                     .arg(tab->file->path()));
    return SQLITE_ERROR;
  });
}

sqlite3_module makeModule() {
  sqlite3_module m{};
  m.iVersion = 0;
  m.xCreate = xConnect;
  m.xConnect = xConnect;
  m.xBestIndex = xBestIndex;
  m.xDisconnect = xDisconnect;
  m.xDestroy = xDisconnect;
  m.xOpen = xOpen;
  m.xClose = xClose;
  m.xFilter = xFilter;
  m.xNext = xNext;
  m.xEof = xEof;
  m.xColumn = xColumn;
  m.xRowid = xRowid;
  m.xUpdate = xUpdate;
  m.xBegin = xBegin;
  m.xSync = xSync;
  m.xCommit = xCommit;
  m.xRollback = xRollback;
  return m;
}

const sqlite3_module kModule = makeModule();

}  // namespace

void registerDbfModule(sqlite3* db, std::shared_ptr<TableFile>* slot) {
  sqlite3_create_module_v2(db, "dbf", &kModule, slot, nullptr);
  sqlite3_create_collation_v2(db, "ANSI", SQLITE_UTF8, nullptr, ansiCompare, nullptr);
}

QString declaredType(const dbf::FieldDef& f) {
  switch (f.type) {
    case 'C': return QStringLiteral("CHAR(%1) COLLATE ANSI").arg(f.length);
    case 'N': return QStringLiteral("NUMERIC(%1,%2)").arg(f.length).arg(f.decimals);
    case 'F': return QStringLiteral("FLOAT(%1,%2)").arg(f.length).arg(f.decimals);
    case 'D': return QStringLiteral("DATE");
    case 'L': return QStringLiteral("BOOLEAN");
    case 'M': return QStringLiteral("MEMO_TEXT");
    case 'G': return QStringLiteral("OLE_BLOB");
    default: return QStringLiteral("BLOB");
  }
}

bool fieldFromDeclaredType(const char* declared, dbf::FieldDef& f) {
  if (!declared) return false;
  static const QRegularExpression re(QStringLiteral("^(\\w+)\\s*(?:\\((\\d+)(?:,(\\d+))?\\))?"));
  const auto m = re.match(QString::fromUtf8(declared).toUpper());
  if (!m.hasMatch()) return false;
  const QString t = m.captured(1);
  f.length = m.captured(2).toInt();
  f.decimals = m.captured(3).toInt();
  if (t == QLatin1String("CHAR")) f.type = 'C';
  else if (t == QLatin1String("NUMERIC")) f.type = 'N';
  else if (t == QLatin1String("FLOAT")) f.type = 'F';
  else if (t == QLatin1String("DATE")) f.type = 'D', f.length = 8;
  else if (t == QLatin1String("BOOLEAN")) f.type = 'L', f.length = 1;
  else if (t == QLatin1String("MEMO_TEXT")) f.type = 'M', f.length = 10;
  else if (t == QLatin1String("BLOB")) f.type = 'B', f.length = 10;
  else if (t == QLatin1String("OLE_BLOB")) f.type = 'G', f.length = 10;
  else return false;
  return true;
}

}  // namespace sql

// The local-SQL engine; see Engine.h.
#include "platform/sql/Engine.h"

#include <sqlite3.h>

#include <QDate>

#include "platform/sql/DbfModule.h"
#include "platform/sql/Ddl.h"
#include "platform/sql/Dialect.h"
#include "platform/sql/Tokenizer.h"

namespace sql {

namespace {
// Virtual tables kept beyond the statement that used them; each holds its
// file open.
constexpr int kCachedTables = 32;

QString sqliteMessage(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// What a statement of the dialect may make SQLite do while it is prepared:
// read and change the tables it names, call functions. A second line behind
// the refusal of other statements by their first word.
int authorize(void* engine, int action, const char* a, const char*, const char*, const char*) {
  if (!*static_cast<const bool*>(engine)) return SQLITE_OK;  // the engine's own statements
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_FUNCTION:
      return a && sqlite3_stricmp(a, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
    default:
      return SQLITE_DENY;
  }
}
}  // namespace

struct Engine::Entry {
  QString sqlName;
  std::shared_ptr<TableFile> file;
  QList<dbf::FieldDef> fields;
  quint64 used = 0;
};

struct Engine::Prepared {
  sqlite3_stmt* stmt = nullptr;
  Prepared() = default;
  Prepared(Prepared&& o) noexcept : stmt(o.stmt) { o.stmt = nullptr; }
  Prepared& operator=(Prepared&&) = delete;
  ~Prepared() { sqlite3_finalize(stmt); }
};

Engine& Engine::instance() {
  static Engine engine;
  return engine;
}

Engine::Engine() : tables_(std::make_unique<QMap<QString, Entry>>()) {
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    throw SqlError(QStringLiteral("SQL-Datenbank kann nicht geöffnet werden"));
  registerDbfModule(db_, &slot_);
  // No other database files, no extensions: the statements reach only the
  // tables they name.
  sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_set_authorizer(db_, authorize, &userStatement_);
}

Engine::~Engine() {
  tables_->clear();
  sqlite3_close_v2(db_);
}

void Engine::exec(const char* text) {
  char* err = nullptr;
  if (sqlite3_exec(db_, text, nullptr, nullptr, &err) != SQLITE_OK) {
    const QString msg = QString::fromUtf8(err ? err : "?");
    sqlite3_free(err);
    throw SqlError(msg);
  }
}

void Engine::forget(const QString& path) {
  auto it = tables_->find(path);
  if (it == tables_->end()) return;
  const QByteArray drop = ("DROP TABLE " + it->sqlName).toUtf8();
  tables_->erase(it);
  exec(drop.constData());
}

void Engine::trimCache() {
  while (tables_->size() > kCachedTables) {
    auto oldest = tables_->begin();
    for (auto it = tables_->begin(); it != tables_->end(); ++it)
      if (it->used < oldest->used) oldest = it;
    forget(oldest.key());
  }
}

QString Engine::tableFor(const QString& path, QList<dbf::FieldDef>* fields) {
  if (!TableFile::exists(path)) {
    forget(path);
    throw SqlError(QStringLiteral("Die Tabelle %1 existiert nicht").arg(path));
  }
  std::shared_ptr<TableFile> file = TableFile::open(path);
  auto it = tables_->find(path);
  if (it != tables_->end() && it->file->identity() == file->identity() && it->fields == file->fields()) {
    it->used = ++tick_;
    *fields = it->fields;
    return it->sqlName;
  }
  forget(path);
  Entry e;
  e.sqlName = QStringLiteral("dbf_%1").arg(++counter_);
  e.file = file;
  e.fields = file->fields();
  e.used = ++tick_;
  slot_ = file;
  const QByteArray create = ("CREATE VIRTUAL TABLE " + e.sqlName + " USING dbf").toUtf8();
  try {
    exec(create.constData());
  } catch (...) {
    slot_.reset();
    throw;
  }
  *fields = e.fields;
  tables_->insert(path, e);
  return e.sqlName;
}

Engine::Prepared Engine::prepare(const QString& text, const Params& params, const QStringList& names) {
  Prepared p;
  const QByteArray utf8 = text.toUtf8();
  userStatement_ = true;
  const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &p.stmt, nullptr);
  userStatement_ = false;
  if (rc == SQLITE_AUTH)
    throw SqlError(QStringLiteral("Die SQL-Anweisung verlangt etwas, das das SQL dieses Programms nicht kennt; "
                                  "sie wird nicht ausgeführt."));
  if (rc != SQLITE_OK) throw SqlError(QStringLiteral("SQL-Fehler: %1").arg(sqliteMessage(db_)));
  for (const QString& name : names) {
    auto it = params.constBegin();
    while (it != params.constEnd() && it.key().compare(name, Qt::CaseInsensitive) != 0) ++it;
    if (it == params.constEnd()) throw SqlError(QStringLiteral("Der Parameter %1 hat keinen Wert").arg(name));
    const int idx = sqlite3_bind_parameter_index(p.stmt, (u':' + name).toUtf8().constData());
    if (idx == 0) continue;
    const QVariant& v = *it;
    int rc = SQLITE_OK;
    switch (v.typeId()) {
      case QMetaType::UnknownType:
        rc = sqlite3_bind_null(p.stmt, idx);
        break;
      case QMetaType::Bool:
        rc = sqlite3_bind_int(p.stmt, idx, v.toBool() ? 1 : 0);
        break;
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::UInt:
        rc = sqlite3_bind_int64(p.stmt, idx, v.toLongLong());
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        rc = sqlite3_bind_double(p.stmt, idx, v.toDouble());
        break;
      case QMetaType::QDate: {
        const QByteArray b = v.toDate().toString(Qt::ISODate).toUtf8();
        rc = sqlite3_bind_text(p.stmt, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
      }
      case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        rc = sqlite3_bind_blob(p.stmt, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
      }
      default: {
        if (v.isNull()) {
          rc = sqlite3_bind_null(p.stmt, idx);
          break;
        }
        const QByteArray b = v.toString().toUtf8();
        rc = sqlite3_bind_text(p.stmt, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
      }
    }
    if (rc != SQLITE_OK) throw SqlError(QStringLiteral("Parameter %1: %2").arg(name, sqliteMessage(db_)));
  }
  return p;
}

namespace {

// The date of a text of exactly the form yyyy-MM-dd (what the dbf module
// gives for a date), without the general parse; invalid for anything else.
QDate isoDate(const char* p, int n) {
  if (!p || n != 10 || p[4] != '-' || p[7] != '-') return QDate();
  int v[3] = {0, 0, 0};
  const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i)
    for (int k = from[i]; k < from[i] + len[i]; ++k) {
      if (p[k] < '0' || p[k] > '9') return QDate();
      v[i] = v[i] * 10 + (p[k] - '0');
    }
  return QDate(v[0], v[1], v[2]);
}

}  // namespace

ResultSet Engine::readAll(sqlite3_stmt* stmt) {
  ResultSet rs;
  const int n = sqlite3_column_count(stmt);
  QMap<QString, int> seen;  // upper-case names taken
  for (int k = 0; k < n; ++k) {
    Column c;
    const QString base = QString::fromUtf8(sqlite3_column_name(stmt, k));
    QString name = base;
    for (int suffix = 1; seen.contains(name.toUpper()); ++suffix) name = base + QStringLiteral("_%1").arg(suffix);
    seen.insert(name.toUpper(), k);
    c.name = name;
    c.field.name = base;
    if (!fieldFromDeclaredType(sqlite3_column_decltype(stmt, k), c.field)) c.field.type = 0;
    rs.columns.append(c);
  }
  sqlite3* db = sqlite3_db_handle(stmt);
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) throw SqlError(QStringLiteral("SQL-Fehler: %1").arg(sqliteMessage(db)));
    QList<QVariant> row;
    row.reserve(n);
    for (int k = 0; k < n; ++k) {
      const int vt = sqlite3_column_type(stmt, k);
      if (vt == SQLITE_NULL) {
        row.append(QVariant());
        continue;
      }
      auto text = [&] {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, k));
        return QString::fromUtf8(p, sqlite3_column_bytes(stmt, k));
      };
      auto bytes = [&] {
        const char* p = static_cast<const char*>(sqlite3_column_blob(stmt, k));
        return QByteArray(p, sqlite3_column_bytes(stmt, k));
      };
      switch (rs.columns[k].field.type) {
        case 'C':
        case 'M':
          row.append(text());
          break;
        case 'N':
        case 'F':
          row.append(vt == SQLITE_TEXT || vt == SQLITE_BLOB ? QVariant(text()) : QVariant(sqlite3_column_double(stmt, k)));
          break;
        case 'D': {
          if (const QDate d = isoDate(reinterpret_cast<const char*>(sqlite3_column_text(stmt, k)),
                                      sqlite3_column_bytes(stmt, k));
              d.isValid()) {
            row.append(QVariant(d));
            break;
          }
          const QDate d = QDate::fromString(text(), Qt::ISODate);
          row.append(d.isValid() ? QVariant(d) : QVariant(text()));
          break;
        }
        case 'L':
          row.append(QVariant(sqlite3_column_int(stmt, k) != 0));
          break;
        case 'B':
        case 'G':
          row.append(bytes());
          break;
        default:
          switch (vt) {
            case SQLITE_INTEGER: row.append(QVariant(qlonglong(sqlite3_column_int64(stmt, k)))); break;
            case SQLITE_FLOAT: row.append(QVariant(sqlite3_column_double(stmt, k))); break;
            case SQLITE_BLOB: row.append(bytes()); break;
            default: row.append(text()); break;
          }
      }
    }
    rs.rows.append(std::move(row));
  }
  return rs;
}

namespace {
struct Statement {
  QList<Token> tokens;
  StatementKind kind;
};

QList<Statement> statements(const QString& text) {
  QList<Statement> out;
  for (const QList<Token>& t : splitStatements(tokenize(text))) {
    out.append({t, statementKind(t)});
    // All are checked before the first one runs.
    if (out.last().kind == StatementKind::Other) throw SqlError(refusal(t));
  }
  if (out.isEmpty()) throw SqlError(QStringLiteral("Leere SQL-Anweisung"));
  return out;
}
// The tables of one statement keep the records it looks up while it runs;
// the next statement reads them afresh (another process may have written).
class KeptLookups {
 public:
  explicit KeptLookups(QList<std::shared_ptr<TableFile>> files) : files_(std::move(files)) {
    for (const auto& f : files_) f->keepLookups(true);
  }
  KeptLookups(const KeptLookups&) = delete;
  KeptLookups& operator=(const KeptLookups&) = delete;
  ~KeptLookups() {
    for (const auto& f : files_) f->keepLookups(false);
  }

 private:
  QList<std::shared_ptr<TableFile>> files_;
};

}  // namespace

QList<std::shared_ptr<TableFile>> Engine::filesOf(const Translation& tr) const {
  QList<std::shared_ptr<TableFile>> files;
  for (const TableRef& t : tr.tables)
    if (const auto it = tables_->find(t.path); it != tables_->end()) files.append(it->file);
  return files;
}

ResultSet Engine::select(const QString& text, const QString& baseDir, const Params& params) {
  const QList<Statement> st = statements(text);
  if (st.size() != 1 || st[0].kind != StatementKind::Select)
    throw SqlError(QStringLiteral("Die SQL-Anweisung liefert keine Ergebnismenge"));
  const Translation tr = translate(st[0].tokens, baseDir, [this](const QString& path) {
    TableInfo info;
    info.sqlName = tableFor(path, &info.fields);
    return info;
  });
  if (tr.liveShape) {
    // SELECT * of one table: SQLite only picks the records, the rows are read
    // from the file as they are (saves converting every value twice).
    const LiveResult live = liveRecords(tr, params);
    ResultSet rs;
    for (const dbf::FieldDef& f : live.file->fields()) rs.columns.append(Column{f.name, f});
    rs.rows.reserve(live.records.size());
    for (qint64 id : live.records) rs.rows.append(live.file->record(live.file->recordOfRowId(id)));
    trimCache();
    return rs;
  }
  const KeptLookups kept(filesOf(tr));
  Prepared p = prepare(tr.sql, params, tr.params);
  ResultSet rs = readAll(p.stmt);
  trimCache();
  return rs;
}

LiveResult Engine::liveRecords(const Translation& tr, const Params& params) {
  LiveResult live;
  live.file = tables_->value(tr.tables[0].path).file;
  if (!tr.liveWhere) {
    const int n = live.file->recordCount();
    for (int rec = 0; rec < n; ++rec)
      if (!live.file->isDeleted(rec)) live.records.append(live.file->rowId(rec));
    return live;
  }
  // Ask only for the record numbers of the rows.
  const QString star = QStringLiteral("SELECT * ");
  Q_ASSERT(tr.sql.startsWith(star));
  const QString rowids = QStringLiteral("SELECT rowid ") + tr.sql.mid(star.size()) + QStringLiteral(" ORDER BY 1");
  Prepared p = prepare(rowids, params, tr.params);
  for (;;) {
    const int rc = sqlite3_step(p.stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) throw SqlError(QStringLiteral("SQL-Fehler: %1").arg(sqliteMessage(db_)));
    live.records.append(sqlite3_column_int64(p.stmt, 0));
  }
  return live;
}

std::optional<LiveResult> Engine::selectLive(const QString& text, const QString& baseDir, const Params& params) {
  const QList<Statement> st = statements(text);
  if (st.size() != 1 || st[0].kind != StatementKind::Select) return std::nullopt;
  Translation tr = translate(st[0].tokens, baseDir, [this](const QString& path) {
    TableInfo info;
    info.sqlName = tableFor(path, &info.fields);
    return info;
  });
  if (!tr.liveShape) return std::nullopt;
  LiveResult live = liveRecords(tr, params);
  trimCache();
  return live;
}

int Engine::execute(const QString& text, const QString& baseDir, const Params& params) {
  int changed = 0;
  for (const Statement& s : statements(text)) {
    if (s.kind == StatementKind::Ddl) {
      const DdlStatement ddl = parseDdl(s.tokens, baseDir);
      forget(ddl.path);
      runDdl(ddl);
      changed = 0;
      continue;
    }
    const Translation tr = translate(s.tokens, baseDir, [this](const QString& path) {
      TableInfo info;
      info.sqlName = tableFor(path, &info.fields);
      return info;
    });
    const KeptLookups kept(filesOf(tr));
    Prepared p = prepare(tr.sql, params, tr.params);
    for (;;) {
      const int rc = sqlite3_step(p.stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) throw SqlError(QStringLiteral("SQL-Fehler: %1").arg(sqliteMessage(db_)));
    }
    changed = sqlite3_changes(db_);
  }
  trimCache();
  return changed;
}

}  // namespace sql

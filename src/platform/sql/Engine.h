// The local-SQL engine: one SQLite connection (in memory) with the "dbf"
// module, and the statements of the dialect run on it.
//
// Only the dialect's statements run (Dialect.h): any other is refused before
// anything of the text runs. DDL (CREATE/DROP/ALTER TABLE) runs on the table
// files (dBASE, or Paradox ".DB") directly; SELECT, INSERT, UPDATE and DELETE
// are translated and run by SQLite over virtual tables, one per file, made on
// first use and made anew when the file's structure changed. Results are read
// whole into memory, so no SQLite statement stays open between calls. A
// statement that fails changes nothing: the virtual tables undo what it wrote
// (TableFile::begin/rollback).
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "platform/dbf/DbfFile.h"
#include "platform/sql/TableFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sql {
struct Translation;
}

namespace sql {

// Values of :NAME parameters; names compare without regard to case.
using Params = QMap<QString, QVariant>;

struct Column {
  QString name;        // unique within the result: a repeated name gets _1, _2
  dbf::FieldDef field;  // kind and size when the column is a table field;
                        // field.type 0 for a computed column
};

// Values: C, M QString; N, F double; D QDate; L bool; B, G QByteArray; null
// when empty. Computed columns: qlonglong, double, QString or QByteArray.
struct ResultSet {
  QList<Column> columns;
  QList<QList<QVariant>> rows;
};

struct LiveResult {
  std::shared_ptr<TableFile> file;
  QList<qint64> records;  // row ids of the matching records, in file order
};

class Engine {
 public:
  // The one engine of the program (single-threaded use).
  static Engine& instance();

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // A statement that returns rows. Table paths relative to `baseDir` (the
  // current folder when empty).
  ResultSet select(const QString& text, const QString& baseDir, const Params& params = {});
  // Statements without result set (';' separates several); returns the rows
  // changed by the last one.
  int execute(const QString& text, const QString& baseDir, const Params& params = {});
  // SELECT * FROM one table [alias] [WHERE ...]: the file and its matching
  // records, for an editable result. nullopt for any other statement.
  std::optional<LiveResult> selectLive(const QString& text, const QString& baseDir, const Params& params = {});

  // Reads a prepared statement's rows (also used for native SQLite tables).
  static ResultSet readAll(sqlite3_stmt* stmt);
  sqlite3* handle() const { return db_; }

 private:
  struct Entry;
  struct Prepared;
  QString tableFor(const QString& path, QList<dbf::FieldDef>* fields);
  void forget(const QString& path);
  void trimCache();
  LiveResult liveRecords(const Translation& tr, const Params& params);
  QList<std::shared_ptr<TableFile>> filesOf(const Translation& tr) const;  // the statement's table files
  Prepared prepare(const QString& sql, const Params& params, const QStringList& names);
  void exec(const char* sql);

  sqlite3* db_ = nullptr;
  std::shared_ptr<TableFile> slot_;
  std::unique_ptr<QMap<QString, Entry>> tables_;
  int counter_ = 0;
  quint64 tick_ = 0;
  bool userStatement_ = false;  // a statement of the dialect is being prepared
};

}  // namespace sql

// A dataset over the result of a local-SQL statement, as the old query
// component was.
//
// The SQL is held as lines (joined with line breaks when run); changing it
// closes the query. open() runs a statement that returns rows; execSql() one
// that does not (CREATE/DROP/ALTER TABLE, INSERT, UPDATE, DELETE, several
// separated by ';'). Table names relative to databaseName() (the current
// folder when empty). Parameters (:NAME) are bound by value, never pasted
// into the text.
//
// With requestLive() set, a SELECT * over one table (with or without WHERE)
// gives an editable result: its rows are the table's matching records, and
// edit, insert, append and delete write to the file, seen by every cursor on
// it. Every other result is read-only: a copy of the rows taken at open.
//
// Errors are DatabaseError with the message of what failed.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/DataSet.h"

namespace db {

class Query : public DataSet {
  Q_OBJECT

 public:
  explicit Query(QObject* parent = nullptr);
  ~Query() override;

  const QStringList& sql() const { return sql_; }
  void setSql(const QStringList& lines);
  void clearSql() { setSql({}); }
  void addSql(const QString& line);
  QString sqlText() const { return sql_.join(u'\n'); }

  QString databaseName() const { return databaseName_; }
  void setDatabaseName(const QString& folder);

  bool requestLive() const { return requestLive_; }
  void setRequestLive(bool live) { requestLive_ = live; }
  // The open result is a live one.
  bool isLive() const { return live_; }

  // Values of :NAME parameters (names without the colon, any case). They
  // stay set when the SQL changes.
  void setParam(const QString& name, const QVariant& value);
  QVariant param(const QString& name) const;
  void clearParams() { params_.clear(); }

  // Runs the SQL as statements without result set; returns the rows the last
  // one changed. The query stays closed.
  int execSql();
  int rowsAffected() const { return rowsAffected_; }

 protected:
  std::shared_ptr<RowSource> openSource() override;

 private:
  QStringList sql_;
  QString databaseName_;
  QMap<QString, QVariant> params_;
  bool requestLive_ = false;
  bool live_ = false;
  int rowsAffected_ = 0;
};

}  // namespace db

// A dataset over one dBASE table file: the database name is the folder (with
// trailing separator), the table name the file ("Temp$$" means Temp$$.DBF).
// The file is found without regard to case when its exact name is missing.
#pragma once

#include <QList>
#include <QString>

#include "platform/db/DataSet.h"

namespace db {

class Table : public DataSet {
  Q_OBJECT

 public:
  explicit Table(QObject* parent = nullptr);
  ~Table() override;

  // Changing a name while open raises DatabaseError.
  QString databaseName() const { return databaseName_; }
  void setDatabaseName(const QString& folder);
  QString tableName() const { return tableName_; }
  void setTableName(const QString& name);
  // databaseName + tableName; a table name that is an absolute path stands
  // alone.
  QString filePath() const;
  bool exists() const;

  // Read from the file, open or not.
  QList<dbf::FieldDef> fieldDefs() const;
  int indexDefCount() const;

  // A new empty table with these fields, replacing an existing one (closed
  // tables only).
  void createTable(const QList<dbf::FieldDef>& fields);
  // Removes every record; an open table stays open and is then empty.
  void emptyTable();
  // Removes the table with its memo and index files (closed tables only).
  void deleteTable();

 protected:
  std::shared_ptr<RowSource> openSource() override;

 private:
  void requireClosed(const char* what) const;
  QString databaseName_;
  QString tableName_;
};

// A RowSource over the live (not deleted) records of one dBASE file.
std::shared_ptr<RowSource> makeDbfRowSource(std::shared_ptr<dbf::DbfFile> file);
// The file behind a source made by makeDbfRowSource; nullptr for others.
std::shared_ptr<dbf::DbfFile> dbfFileOf(const RowSource* source);

}  // namespace db

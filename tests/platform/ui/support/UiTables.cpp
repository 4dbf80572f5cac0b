#include "platform/ui/support/UiTables.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/dbf/DbfFile.h"

namespace uitest {

TempTable::TempTable(const QList<dbf::FieldDef>& fields, const QList<QList<QVariant>>& rows) {
  EXPECT_TRUE(dir.isValid());
  auto file = dbf::DbfFile::create(dir.filePath(QStringLiteral("T.DBF")), fields);
  for (const auto& r : rows) file->append(r);
  file.reset();
  table.setDatabaseName(dir.path() + QLatin1Char('/'));
  table.setTableName(QStringLiteral("T.DBF"));
  table.open();
  source.setDataSet(&table);
}

std::unique_ptr<db::Table> TempTable::openAnother() const {
  auto t = std::make_unique<db::Table>();
  t->setDatabaseName(dir.path() + QLatin1Char('/'));
  t->setTableName(QStringLiteral("T.DBF"));
  t->open();
  return t;
}

QVariant TempTable::stored(int row, const QString& field) const {
  auto t = openAnother();
  t->setRecNo(row + 1);
  return t->fieldByName(field).value();
}

int TempTable::storedCount() const { return openAnother()->recordCount(); }

namespace {
class FixedSource : public db::RowSource {
 public:
  FixedSource(const QStringList& names, const QList<QList<QVariant>>& rows)
      : names_(names), rows_(rows) {}
  QList<dbf::FieldDef> fields() const override {
    QList<dbf::FieldDef> defs;
    for (const QString& n : names_) defs.push_back({n, 'C', 20, 0});
    return defs;
  }
  int rowCount() const override { return int(rows_.size()); }
  QVariant value(int row, int field) const override { return rows_.at(row).at(field); }
  quint64 generation() const override { return 1; }

 private:
  QStringList names_;
  QList<QList<QVariant>> rows_;
};
}  // namespace

FixedDataSet::FixedDataSet(const QStringList& fieldNames, const QList<QList<QVariant>>& rows)
    : names_(fieldNames), rows_(rows) {}

std::shared_ptr<db::RowSource> FixedDataSet::openSource() {
  return std::make_shared<FixedSource>(names_, rows_);
}

void typeText(QWidget* w, const QString& text) {
  for (QChar c : text) {
    const bool ret = c == QLatin1Char('\n');
    const int key = ret ? Qt::Key_Return : (c.isLetterOrNumber() ? c.toUpper().unicode() : 0);
    const QString t = ret ? QStringLiteral("\r") : QString(c);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
    QApplication::sendEvent(w, &release);
  }
}

void loseFocus(QWidget* w) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(w, &out);
}

}  // namespace uitest

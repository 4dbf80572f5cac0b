// Batch move: copy makes the target anew, append maps columns by name.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/db/BatchMove.h"
#include "platform/db/support/MemorySource.h"
#include "platform/db/support/TempFolder.h"

using db::BatchMove;
using db::Table;
using dbf::FieldDef;

namespace {

Table* tableOn(const dbtest::TempFolder& tmp, const QString& name, QObject* parent) {
  auto* t = new Table(parent);
  t->setDatabaseName(tmp.folder());
  t->setTableName(name);
  return t;
}

QList<QList<QVariant>> rowsOf(const QString& path) {
  const auto f = dbf::DbfFile::open(path);
  QList<QList<QVariant>> out;
  for (int r = 0; r < f->recordCount(); ++r)
    if (!f->isDeleted(r)) out << f->record(r);
  return out;
}

TEST(BatchMove, AppendMapsColumnsByNameWhenTheTargetGainedOneInTheMiddle) {
  dbtest::TempFolder tmp;
  tmp.table("ALT.DBF", {{"CODE", 'C', 10, 0}, {"NAME", 'C', 10, 0}, {"WERT", 'N', 8, 2}, {"WEG", 'C', 5, 0}},
            {{"a", "Anna", 1.5, "x"}, {"b", "Bernhard", 2.0, "y"}, {"c", "Carl", QVariant(), "z"}});
  dbf::DbfFile::open(tmp.path("ALT.DBF"))->setDeleted(2, true);
  // The template gained NEU in the middle, lost WEG, narrowed NAME and holds
  // WERT as text now.
  tmp.table("NEU.DBF", {{"code", 'C', 10, 0}, {"NEU", 'C', 10, 0}, {"NAME", 'C', 5, 0}, {"WERT", 'C', 6, 0}},
            {{"t", "vorlage", "T", "9"}});
  QObject owner;
  Table* source = tableOn(tmp, "ALT.DBF", &owner);
  Table* target = tableOn(tmp, "NEU.DBF", &owner);
  source->open();
  source->next();
  EXPECT_EQ(BatchMove(*source, *target, BatchMove::Mode::Append).execute(), 2);
  EXPECT_EQ(source->fieldByName("CODE").asString(), "b");  // the source cursor stays
  const QList<QList<QVariant>> expected{
      {"t", "vorlage", "T", "9"}, {"a", QVariant(), "Anna", "1.5"}, {"b", QVariant(), "Bernh", "2"}};
  const auto rows = rowsOf(tmp.path("NEU.DBF"));
  ASSERT_EQ(rows.size(), expected.size());
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(rows[r][c].toString(), expected[r][c].toString()) << r << "," << c;
  EXPECT_FALSE(target->isActive());
}

TEST(BatchMove, ConvertsValuesBetweenKinds) {
  struct Case {
    QVariant value;
    FieldDef to;
    QVariant expected;
  };
  const Case cases[] = {
      {QString("12,5"), {"N", 'N', 8, 2}, 12.5},
      {QString(" 3.25 "), {"N", 'N', 8, 2}, 3.25},
      {QString("kein"), {"N", 'N', 8, 2}, QVariant()},
      {2.0, {"C", 'C', 10, 0}, QString("2")},
      {QString("lang genug"), {"C", 'C', 4, 0}, QString("lang")},
      {QDate(2024, 2, 29), {"C", 'C', 10, 0}, QString("29.02.2024")},
      {QString("29.02.2024"), {"D", 'D', 8, 0}, QDate(2024, 2, 29)},
      {QString("J"), {"L", 'L', 1, 0}, true},
      {QString("N"), {"L", 'L', 1, 0}, false},
      {QString("?"), {"L", 'L', 1, 0}, QVariant()},
      {QString("Ä"), {"B", 'B', 10, 0}, QByteArray("\xC4")},
      {QByteArray("\xE4"), {"M", 'M', 10, 0}, QString("ä")},
      {QVariant(), {"C", 'C', 10, 0}, QVariant()},
  };
  for (const Case& c : cases) {
    const QVariant got = db::convertValue(c.value, c.to);
    EXPECT_EQ(got.isNull(), c.expected.isNull()) << c.value.toString().toStdString() << " -> " << c.to.type;
    if (!c.expected.isNull()) {
      EXPECT_EQ(got, c.expected) << c.value.toString().toStdString() << " -> " << c.to.type;
    }
  }
}

TEST(BatchMove, CopyMakesTheTargetAnewWithTheSourceStructure) {
  dbtest::TempFolder tmp;
  const QList<FieldDef> defs{{"CODE", 'C', 40, 0}, {"SUMMATRIX", 'B', 10, 0}};
  const QByteArray blob("\x00\x1A\x01\x1A", 4);
  tmp.table("VORLAGE.DBF", defs, {{"v1", blob}, {"v2", QVariant()}});
  tmp.table("PROJD.DBF", {{"ANDERS", 'N', 5, 0}}, {{1.0}, {2.0}, {3.0}});
  QObject owner;
  Table* source = tableOn(tmp, "VORLAGE.DBF", &owner);
  Table* target = tableOn(tmp, "PROJD.DBF", &owner);
  target->open();
  EXPECT_EQ(BatchMove(*source, *target, BatchMove::Mode::Copy).execute(), 2);
  EXPECT_FALSE(source->isActive());  // opened for the move only
  EXPECT_TRUE(target->isActive());   // reopened on the new structure
  EXPECT_EQ(target->fieldDefs(), defs);
  EXPECT_EQ(target->recordCount(), 2);
  EXPECT_EQ(target->fieldByName("SUMMATRIX").asBytes(), blob);

  // A source that is no table file (a query result) is copied the same way.
  auto mem = dbtest::makeSource({"q1", "q2", "q3"});
  dbtest::MemoryDataSet query(mem);
  EXPECT_EQ(BatchMove(query, *target, BatchMove::Mode::Copy).execute(), 3);
  EXPECT_EQ(target->fieldDefs(), mem->fields());
  target->last();
  EXPECT_EQ(target->fieldByName("TEXT").asString(), "q3");
}

TEST(BatchMove, AFailedCopyLeavesTheOldTableIntact) {
  for (const bool fromQuery : {false, true}) {
    SCOPED_TRACE(fromQuery ? "from a query" : "from a table");
    dbtest::TempFolder tmp;
    tmp.table("VORLAGE.DBF", {{"CODE", 'C', 10, 0}}, {{"neu"}});
    tmp.table("PROJD.DBF", {{"CODE", 'C', 10, 0}, {"WERT", 'N', 5, 0}}, {{"alt", 7.0}});
    QObject owner;
    Table* target = tableOn(tmp, "PROJD.DBF", &owner);
    std::unique_ptr<db::DataSet> source;
    if (fromQuery)
      source = std::make_unique<dbtest::MemoryDataSet>(dbtest::makeSource({"neu"}));
    else
      source.reset(tableOn(tmp, "VORLAGE.DBF", nullptr));
    dbf::detail::failureHook = [](const char* step) {
      if (std::string(step) == "copy") throw rt::IoError(rt::io::kWriteError);
    };
    EXPECT_THROW(BatchMove(*source, *target, BatchMove::Mode::Copy).execute(), rt::IoError);
    dbf::detail::failureHook = nullptr;
    const auto rows = rowsOf(tmp.path("PROJD.DBF"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QList<QVariant>{"alt", 7.0}));
    // Nothing of the attempt stays beside the tables.
    EXPECT_EQ(QDir(tmp.folder()).entryList(QDir::Files).join(","), "PROJD.DBF,VORLAGE.DBF");
  }
}

}  // namespace

// DBGrid: columns, placeholders, the shared cursor, editing in place.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>

#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ScriptedPort.h"
#include "platform/ui/support/UiTables.h"

using Kind = ui::ScriptedPort::Kind;
using State = db::DataSet::State;

namespace {

const QList<dbf::FieldDef> kFields = {
    {"CODE", 'C', 6, 0}, {"WERT", 'N', 6, 1}, {"TEXT", 'M', 10, 0}, {"BILD", 'B', 10, 0}};

QList<QList<QVariant>> rows() {
  return {{"a1", 1.5, QStringLiteral("Inhalt"), QByteArray("\x01\x02", 2)},
          {"b2", QVariant(), QString(), QByteArray()},
          {"c3", 3.0, QString(), QByteArray("x")}};
}

QString cell(const ui::DBGrid& g, int row, int col) {
  return g.model()->data(g.model()->index(row, col), Qt::DisplayRole).toString();
}

QStringList titles(const ui::DBGrid& g) {
  QStringList out;
  for (int c = 0; c < g.model()->columnCount(); ++c)
    out << g.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  return out;
}

TEST(DBGridTest, ShowsEveryFieldWithPlaceholders) {
  uitest::TempTable t(kFields, rows());
  ui::DBGrid g;
  g.setDataSource(&t.source);
  EXPECT_EQ(g.model()->rowCount(), 3);
  EXPECT_EQ(titles(g), QStringList({"CODE", "WERT", "TEXT", "BILD"}));
  struct {
    int row, col;
    const char* text;
  } cases[] = {
      {0, 0, "a1"}, {0, 1, "1,5"}, {0, 2, "(MEMO)"}, {0, 3, "(BLOB)"},
      {1, 1, ""},   {1, 2, "(Memo)"}, {1, 3, "(Blob)"}, {2, 3, "(BLOB)"},
  };
  for (const auto& c : cases) EXPECT_EQ(cell(g, c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
  t.table.close();
  EXPECT_EQ(g.model()->rowCount(), 0);
  t.table.open();
  EXPECT_EQ(g.model()->rowCount(), 3);
}

TEST(DBGridTest, ChosenColumnsTitlesWidthsAndHidden) {
  uitest::TempTable t(kFields, rows());
  ui::DBGrid g;
  g.setDataSource(&t.source);
  g.setColumns({{"WERT", "Wert", 120, true}, {"TEXT", "", 0, false}, {"code", "Kennung", 0, true},
                {"FEHLT", "nicht da", 0, true}});
  EXPECT_EQ(titles(g), QStringList({"Wert", "Kennung"}));
  EXPECT_EQ(g.columnWidth(0), 120);
  EXPECT_EQ(cell(g, 2, 1), "c3");
  g.setSelectedIndex(1);
  ASSERT_NE(g.selectedField(), nullptr);
  EXPECT_EQ(g.selectedField()->name(), "CODE");
}

TEST(DBGridTest, CurrentRowAndCursorMoveTogether) {
  uitest::TempTable t(kFields, rows());
  ui::DBGrid g;
  g.setDataSource(&t.source);
  EXPECT_EQ(g.currentIndex().row(), 0);
  t.table.last();
  EXPECT_EQ(g.currentIndex().row(), 2);
  g.setCurrentIndex(g.model()->index(1, 1));
  EXPECT_EQ(t.table.recNo(), 2);
  EXPECT_EQ(g.selectedField()->name(), "WERT");
  t.table.first();
  EXPECT_EQ(g.currentIndex().row(), 0);
  EXPECT_EQ(g.selectedIndex(), 1) << "the column stays when the cursor moves";
}

TEST(DBGridTest, SeveralFormsFollowOneTable) {
  uitest::TempTable t(kFields, rows());
  // Two forms, each with its own data source on the same table component.
  db::DataSource formA, formB;
  formA.setDataSet(&t.table);
  formB.setDataSet(&t.table);
  ui::DBGrid grid;
  grid.setDataSource(&formA);
  ui::DBEdit code;
  code.setDataSource(&formB);
  code.setDataField("CODE");
  ui::DBGrid other;
  other.setDataSource(&formB);

  grid.setCurrentIndex(grid.model()->index(2, 0));
  EXPECT_EQ(code.text(), "c3");
  EXPECT_EQ(other.currentIndex().row(), 2);

  // Typed text of one form is stored when another form moves the cursor.
  code.selectAll();
  uitest::typeText(&code, "zz");
  grid.setCurrentIndex(grid.model()->index(0, 0));
  EXPECT_EQ(t.stored(2, "CODE").toString(), "zz");
  EXPECT_EQ(cell(grid, 2, 0), "zz");
  EXPECT_EQ(code.text(), "a1");
}

TEST(DBGridTest, EditsCellsUnlessReadOnly) {
  uitest::TempTable t(kFields, rows());
  ui::ScriptedPort port;
  ui::DBGrid g;
  g.setDataSource(&t.source);
  auto* m = g.model();
  EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable) << "memo shows a placeholder only";

  // Unchanged text leaves the record alone.
  EXPECT_TRUE(m->setData(m->index(1, 0), "b2", Qt::EditRole));
  EXPECT_EQ(t.table.state(), State::Browse);
  // A cell of another row moves there and edits it.
  EXPECT_TRUE(m->setData(m->index(1, 1), "2,5", Qt::EditRole));
  EXPECT_EQ(t.table.recNo(), 2);
  EXPECT_EQ(t.table.state(), State::Edit);
  EXPECT_EQ(cell(g, 1, 1), "2,5");
  // A bad number is shown as an error and changes nothing.
  EXPECT_FALSE(m->setData(m->index(1, 1), "x", Qt::EditRole));
  EXPECT_EQ(port.texts(Kind::Error).size(), 1);
  EXPECT_EQ(cell(g, 1, 1), "2,5");
  t.table.post();
  EXPECT_DOUBLE_EQ(t.stored(1, "WERT").toDouble(), 2.5);

  g.setReadOnly(true);
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->setData(m->index(0, 0), "neu", Qt::EditRole));
  EXPECT_EQ(t.table.state(), State::Browse);

  uitest::FixedDataSet fixed({"CODE"}, {{QStringLiteral("q")}});
  fixed.open();
  db::DataSource fs;
  fs.setDataSet(&fixed);
  ui::DBGrid fixedGrid;
  fixedGrid.setDataSource(&fs);
  EXPECT_FALSE(fixedGrid.model()->flags(fixedGrid.model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST(DBGridTest, NewRecordAppearsAndGoes) {
  uitest::TempTable t(kFields, rows());
  ui::DBGrid g;
  g.setDataSource(&t.source);
  t.table.append();
  EXPECT_EQ(g.model()->rowCount(), 4);
  EXPECT_EQ(g.currentIndex().row(), 3);
  EXPECT_EQ(g.model()->headerData(3, Qt::Vertical, Qt::DisplayRole).toString(), "*");
  t.table.cancel();
  EXPECT_EQ(g.model()->rowCount(), 3);
  EXPECT_EQ(g.model()->headerData(g.currentIndex().row(), Qt::Vertical, Qt::DisplayRole).toString(), "▶");
}

TEST(DBGridTest, PostStoresTheOpenCellEditor) {
  uitest::TempTable t(kFields, rows());
  ui::DBGrid g;
  g.setDataSource(&t.source);
  g.show();
  const QModelIndex idx = g.model()->index(0, 0);
  g.setCurrentIndex(idx);
  g.edit(idx);
  EXPECT_EQ(t.table.state(), State::Edit) << "opening a cell editor edits the record";
  auto* editor = g.findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("neu");
  t.table.post();
  EXPECT_EQ(t.stored(0, "CODE").toString(), "neu");
  EXPECT_EQ(t.table.state(), State::Browse);
}

}  // namespace

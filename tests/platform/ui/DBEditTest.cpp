// DBEdit and DBMemo over a real table: showing, typing, storing, refusing.
#include <gtest/gtest.h>


#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/ScriptedPort.h"
#include "platform/ui/support/UiTables.h"

using uitest::typeText;
using Kind = ui::ScriptedPort::Kind;
using State = db::DataSet::State;

namespace {

const QList<dbf::FieldDef> kFields = {
    {"NAME", 'C', 8, 0}, {"ANZAHL", 'N', 5, 0}, {"WERT", 'N', 8, 2}, {"BEM", 'M', 10, 0}};

QList<QList<QVariant>> rows() {
  return {{"Erster", 12.0, 1.5, QStringLiteral("Zeile 1\r\nZeile 2")},
          {"Zweiter", 7.0, QVariant(), QString()}};
}

TEST(DBEditTest, ShowsTheCurrentRecord) {
  uitest::TempTable t(kFields, rows());
  ui::DBEdit name, count;
  name.setDataSource(&t.source);
  name.setDataField("NAME");
  count.setDataSource(&t.source);
  count.setDataField("anzahl");  // names match without regard to case
  EXPECT_EQ(name.text(), "Erster");
  EXPECT_EQ(count.text(), "12");
  t.table.next();
  EXPECT_EQ(name.text(), "Zweiter");
  EXPECT_EQ(count.text(), "7");
  t.table.close();
  EXPECT_EQ(name.text(), "");
  t.table.open();
  EXPECT_EQ(name.text(), "Erster");
}

TEST(DBEditTest, LengthAndCharactersFollowTheField) {
  struct {
    const char* field;
    int maxLength;
    const char* keys;
    const char* shown;
  } cases[] = {
      {"NAME", 8, "ABCDEFGHIJ", "ABCDEFGH"},  // cut at the field width
      {"ANZAHL", 5, "-1a2,5", "-125"},        // whole numbers: no separator, no letters
      {"WERT", 8, "1,5x.2e3", "1,5.2e3"},     // the characters of a number only
  };
  for (const auto& c : cases) {
    uitest::TempTable t(kFields, rows());
    ui::DBEdit e;
    e.setDataSource(&t.source);
    e.setDataField(c.field);
    EXPECT_EQ(e.maxLength(), c.maxLength) << c.field;
    e.clear();
    uitest::typeText(&e, c.keys);
    EXPECT_EQ(e.text(), c.shown) << c.field;
  }
}

TEST(DBEditTest, TypingEditsAndPostStoresTheText) {
  uitest::TempTable t(kFields, rows());
  ui::DBEdit e;
  e.setDataSource(&t.source);
  e.setDataField("NAME");
  uitest::typeText(&e, "X");
  EXPECT_EQ(t.table.state(), State::Edit);
  EXPECT_EQ(e.text(), "ErsterX");  // entering edit state kept what was typed
  EXPECT_TRUE(e.isModified());
  EXPECT_EQ(t.table.fieldByName("NAME").asString(), "Erster");  // not yet in the field
  t.table.post();
  EXPECT_EQ(t.stored(0, "NAME").toString(), "ErsterX");
  EXPECT_FALSE(e.isModified());
}

TEST(DBEditTest, FocusLossAndMovingStoreTheText) {
  uitest::TempTable t(kFields, rows());
  ui::DBEdit e;
  e.setDataSource(&t.source);
  e.setDataField("ANZAHL");
  e.selectAll();
  uitest::typeText(&e, "99");
  uitest::loseFocus(&e);
  EXPECT_EQ(t.table.fieldByName("ANZAHL").asInteger(), 99);
  EXPECT_EQ(t.table.state(), State::Edit);

  e.selectAll();
  uitest::typeText(&e, "42");
  t.table.next();  // the move posts the record with the typed text
  EXPECT_EQ(t.stored(0, "ANZAHL").toDouble(), 42.0);
  EXPECT_EQ(e.text(), "7");
}

TEST(DBEditTest, BadNumberStopsThePostAndKeepsTheText) {
  uitest::TempTable t(kFields, rows());
  ui::ScriptedPort port;
  ui::DBEdit e;
  e.setDataSource(&t.source);
  e.setDataField("WERT");
  e.selectAll();
  uitest::typeText(&e, "1,2,3");
  EXPECT_THROW(t.table.post(), db::DatabaseError);
  EXPECT_EQ(e.text(), "1,2,3");
  EXPECT_EQ(t.table.state(), State::Edit);
  uitest::loseFocus(&e);  // leaving the edit shows the error instead of throwing
  EXPECT_EQ(port.texts(Kind::Error).size(), 1);
  EXPECT_EQ(e.text(), "1,2,3");
  EXPECT_DOUBLE_EQ(t.stored(0, "WERT").toDouble(), 1.5);
}

TEST(DBEditTest, CancelShowsTheFieldAgain) {
  uitest::TempTable t(kFields, rows());
  ui::DBEdit e;
  e.setDataSource(&t.source);
  e.setDataField("NAME");
  uitest::typeText(&e, "yz");
  t.table.cancel();
  EXPECT_EQ(e.text(), "Erster");
  EXPECT_FALSE(e.isModified());
  EXPECT_EQ(t.stored(0, "NAME").toString(), "Erster");
}

TEST(DBEditTest, TypingIsRefusedWhereNothingMayChange) {
  uitest::FixedDataSet fixed({"NAME"}, {{QStringLiteral("fest")}});
  fixed.open();
  db::DataSource fixedSource;
  fixedSource.setDataSet(&fixed);
  uitest::TempTable t(kFields, rows());
  db::DataSource noAutoEdit;
  noAutoEdit.setDataSet(&t.table);
  noAutoEdit.setAutoEdit(false);

  struct {
    const char* name;
    db::DataSource* source;
    bool readOnly;
    const char* expected;
  } cases[] = {
      {"read-only dataset", &fixedSource, false, "fest"},
      {"read-only edit", &t.source, true, "Erster"},
      {"no automatic edit", &noAutoEdit, false, "Erster"},
  };
  for (const auto& c : cases) {
    ui::DBEdit e;
    e.setDataSource(c.source);
    e.setDataField("NAME");
    e.setReadOnly(c.readOnly);
    uitest::typeText(&e, "q");
    EXPECT_EQ(e.text(), c.expected) << c.name;
    EXPECT_FALSE(e.isModified()) << c.name;
    EXPECT_EQ(c.source->dataSet()->state(), State::Browse) << c.name;
  }
}

TEST(DBEditTest, EmptyTableGetsARecordOnTyping) {
  uitest::TempTable t(kFields, {});
  ui::DBEdit e;
  e.setDataSource(&t.source);
  e.setDataField("NAME");
  uitest::typeText(&e, "neu");
  EXPECT_EQ(t.table.state(), State::Insert);
  t.table.post();
  EXPECT_EQ(t.storedCount(), 1);
  EXPECT_EQ(t.stored(0, "NAME").toString(), "neu");
}

TEST(DBMemoTest, LinesAreShownWithBreaksAndStoredWithCrLf) {
  uitest::TempTable t(kFields, rows());
  ui::DBMemo m;
  m.setDataSource(&t.source);
  m.setDataField("BEM");
  EXPECT_EQ(m.toPlainText(), "Zeile 1\nZeile 2");
  m.moveCursor(QTextCursor::End);
  uitest::typeText(&m, "\nZeile 3");
  EXPECT_EQ(t.table.state(), State::Edit);
  EXPECT_TRUE(m.isModified());
  t.table.post();
  EXPECT_EQ(t.stored(0, "BEM").toString(), "Zeile 1\r\nZeile 2\r\nZeile 3");
  t.table.next();
  EXPECT_EQ(m.toPlainText(), "");
}

TEST(DBMemoTest, FocusLossStoresAndReadOnlyRefuses) {
  uitest::TempTable t(kFields, rows());
  ui::DBMemo m;
  m.setDataSource(&t.source);
  m.setDataField("BEM");
  m.setPlainText("neu");  // as a paste would
  EXPECT_EQ(t.table.state(), State::Edit);
  uitest::loseFocus(&m);
  EXPECT_EQ(t.table.fieldByName("BEM").asString(), "neu");
  t.table.cancel();
  EXPECT_EQ(m.toPlainText(), "Zeile 1\nZeile 2");

  m.setReadOnly(true);
  m.setPlainText("anders");  // a read-only memo takes no text from the program either
  EXPECT_EQ(m.toPlainText(), "Zeile 1\nZeile 2");
  EXPECT_EQ(t.table.state(), State::Browse);
}

}  // namespace

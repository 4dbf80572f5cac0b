// The data-aware widgets as the dialogs use them: radio groups that store
// level codes and copy one another's value, grids whose columns follow a
// changed table and whose selected column names a variable, inserts refused
// by the dataset from a navigator or from the grid's Insert key, edits of
// number fields with limits and decimal commas.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolButton>

#include "platform/db/DatabaseError.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/ScriptedPort.h"
#include "platform/ui/support/UiTables.h"

using Kind = ui::ScriptedPort::Kind;
using State = db::DataSet::State;

namespace {

const QStringList kAlphaItems = {"25",   "12.5",  "10",   "6.25",   "5",     "2.5",   "1.25",
                                 "1",    "0.5",   "0.25", "0.125",  "0.1",   "0.05",  "0.025",
                                 "0.0125", "0.01", "0.005", "0.0025", "0.00125", "0.001"};
const QStringList kAlphaCodes = {"19", "1",  "2",  "20", "3",  "4",  "5",  "6",  "7",  "8",
                                 "9",  "10", "11", "12", "13", "14", "15", "16", "17", "18"};

// The alpha group stores codes; a click has stored its code when clicked()
// comes; the F group, whose captions are replaced by blanks at run time,
// still shows and takes the same codes, and copies the alpha group's value.
TEST(WidgetUses, LevelCodeGroupsStoreAndCopyCodes) {
  uitest::TempTable t({{"ALPHA", 'C', 2, 0}, {"FWERT", 'C', 2, 0}}, {{"1", "1"}});
  ui::DBRadioGroup alpha, fwert;
  for (ui::DBRadioGroup* g : {&alpha, &fwert}) {
    g->setItems(kAlphaItems);
    g->setValues(kAlphaCodes);
    g->setColumns(10);
    g->setDataSource(&t.source);
  }
  alpha.setDataField("ALPHA");
  fwert.setDataField("FWERT");
  EXPECT_EQ(alpha.itemIndex(), 1);  // code 1 is 12.5 per cent
  fwert.setItems(QStringList(20, QStringLiteral(" ")));
  EXPECT_EQ(fwert.itemIndex(), 1);

  const struct {
    int clicked;
    const char* code;
  } cases[] = {{8, "7"}, {0, "19"}, {3, "20"}, {19, "18"}};
  for (const auto& c : cases) {
    QString seenInClick;
    auto conn = QObject::connect(&alpha, &ui::DBRadioGroup::clicked,
                                 [&] { seenInClick = t.table.fieldByName("ALPHA").asString(); });
    alpha.button(c.clicked)->click();
    QObject::disconnect(conn);
    EXPECT_EQ(seenInClick, c.code);
    fwert.setValue(alpha.value());
    EXPECT_EQ(fwert.itemIndex(), c.clicked);
    t.table.post();
    EXPECT_EQ(t.stored(0, "ALPHA").toString(), c.code);
    EXPECT_EQ(t.stored(0, "FWERT").toString(), c.code);
    EXPECT_EQ(fwert.value().toInt(), QString(c.code).toInt());
  }
  // A stored value that is no code checks nothing.
  t.table.edit();
  t.table.fieldByName("ALPHA").setAsString("99");
  EXPECT_EQ(alpha.itemIndex(), -1);
  t.table.cancel();
}

// "-Var" takes the column selected in the grid; with no table open there is
// none. After a column was added the reopened table shows it.
TEST(WidgetUses, GridColumnsFollowTheTableAndNameTheSelectedVariable) {
  uitest::TempTable t({{"CODE", 'C', 40, 0}, {"ALTER", 'N', 10, 4}}, {{"17", 31.0}, {"18", 2.5}});
  ui::DBGrid g;
  g.setDataSource(&t.source);
  ASSERT_NE(g.selectedField(), nullptr);
  EXPECT_EQ(g.selectedField()->name(), "CODE");
  g.setSelectedIndex(1);
  EXPECT_EQ(g.selectedField()->name(), "ALTER");
  EXPECT_EQ(g.model()->data(g.model()->index(1, 1)).toString(), "2,5");

  const QString path = t.table.filePath();
  t.table.close();
  EXPECT_EQ(g.selectedField(), nullptr);
  EXPECT_EQ(g.selectedIndex(), -1);
  dbf::DbfFile::create(path, {{"CODE", 'C', 40, 0}, {"ALTER", 'N', 10, 4}, {"NAME", 'C', 20, 0}});
  t.table.open();
  ASSERT_EQ(g.model()->columnCount(), 3);
  EXPECT_EQ(g.model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "NAME");
  g.setSelectedIndex(2);
  EXPECT_EQ(g.selectedField()->name(), "NAME");
}

void pressInsert(QWidget* w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Insert, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// The experiment data refuse every insert, from the navigator or from the
// grid's Insert key: the message is shown, no record comes into being. Where
// inserting is allowed the Insert key of the grid starts a new record, unless
// the grid is read-only.
TEST(WidgetUses, InsertsFromNavigatorAndGridKey) {
  const QString refusal =
      QStringLiteral("Zum Erzeugen neuer Datensätze benutzen Sie bitte \"Virdo-Datensätze einlesen\"");
  const struct {
    bool refuse;
    bool readOnlyGrid;
    bool viaGrid;
    State after;
  } cases[] = {{true, false, false, State::Browse},
               {true, false, true, State::Browse},
               {false, false, true, State::Insert},
               {false, true, true, State::Browse},
               {false, false, false, State::Insert}};
  for (const auto& c : cases) {
    uitest::TempTable t({{"CODE", 'C', 40, 0}}, {{"17"}});
    if (c.refuse) t.table.setBeforeInsert([&](db::DataSet&) { throw db::DatabaseError(refusal); });
    ui::ScriptedPort port;
    ui::DBGrid g;
    g.setDataSource(&t.source);
    g.setReadOnly(c.readOnlyGrid);
    ui::DBNavigator nav;
    nav.setVisibleButtons(ui::DBNavigator::Insert | ui::DBNavigator::Delete);
    nav.setDataSource(&t.source);
    if (c.viaGrid)
      pressInsert(&g);
    else
      nav.button(ui::DBNavigator::Insert)->click();
    EXPECT_EQ(t.table.state(), c.after) << c.refuse << c.readOnlyGrid << c.viaGrid;
    EXPECT_EQ(port.texts(Kind::Error), c.refuse ? QStringList{refusal} : QStringList{});
    EXPECT_EQ(g.model()->rowCount(), c.after == State::Insert ? 2 : 1);
    t.table.cancel();
    EXPECT_EQ(t.storedCount(), 1);
  }
}

// Number fields in edits: the text has a decimal comma, both separators are
// taken, a value outside the field's limits is refused with the layer's
// message, the text stays for correcting and the record keeps its value.
TEST(WidgetUses, NumberEditsWithLimitsAndDecimalComma) {
  uitest::TempTable t({{"MAXX", 'N', 5, 0}, {"DKRIT", 'N', 8, 4}}, {{3.0, 0.32}});
  t.table.fieldByName("MAXX").setMaxValue(50);
  ui::ScriptedPort port;
  ui::DBEdit maxx, dkrit;
  maxx.setDataSource(&t.source);
  maxx.setDataField("MAXX");
  dkrit.setDataSource(&t.source);
  dkrit.setDataField("DKRIT");
  EXPECT_EQ(maxx.text(), "3");
  EXPECT_EQ(dkrit.text(), "0,32");
  const struct {
    ui::DBEdit* edit;
    const char* typed;
    bool refused;
    double stored;
  } cases[] = {{&dkrit, "0,3", false, 0.3}, {&dkrit, "0.25", false, 0.25}, {&maxx, "51", true, 3},
               {&maxx, "50", false, 50},    {&maxx, "0", false, 0}};
  for (const auto& c : cases) {
    c.edit->selectAll();
    uitest::typeText(c.edit, c.typed);
    uitest::loseFocus(c.edit);
    const int errors = int(port.texts(Kind::Error).size());
    if (c.refused) {
      ASSERT_EQ(errors, 1) << c.typed;
      EXPECT_TRUE(port.texts(Kind::Error)[0].contains("MAXX"));
      EXPECT_EQ(c.edit->text(), c.typed);
      EXPECT_TRUE(c.edit->isModified());
      port.clearShown();
      c.edit->selectAll();
      uitest::typeText(c.edit, QString::number(c.stored));
      uitest::loseFocus(c.edit);
    } else {
      EXPECT_EQ(errors, 0) << c.typed;
    }
    t.table.post();
    const QString field = c.edit == &maxx ? "MAXX" : "DKRIT";
    EXPECT_DOUBLE_EQ(t.stored(0, field).toDouble(), c.stored) << c.typed;
  }
}

}  // namespace

// DBRadioGroup: items and stored values, clicks, run-time items, layout.
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QRadioButton>

#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/support/UiTables.h"

using State = db::DataSet::State;

namespace {

const QStringList kItems = {"ALLE Datensätze selektieren", "Einen BESTIMMTEN Datensatz selektieren",
                            "EINE Gruppe selektieren", "MEHRERE Gruppen selektieren"};
const QStringList kValues = {"Alle", "Akt", "Gruppe", "Gruppen"};

struct Bound {
  explicit Bound(const QList<QList<QVariant>>& rows) : t({{"SEL", 'C', 10, 0}}, rows) {
    group.setItems(kItems);
    group.setValues(kValues);
    group.setDataSource(&t.source);
    group.setDataField("SEL");
  }
  uitest::TempTable t;
  ui::DBRadioGroup group;
};

TEST(DBRadioGroupTest, ChecksTheItemOfTheStoredValue) {
  struct {
    const char* stored;
    int index;
  } cases[] = {{"Alle", 0}, {"Gruppe", 2}, {"Gruppen", 3}, {"gruppe", -1}, {"", -1}, {"Sonst", -1}};
  for (const auto& c : cases) {
    Bound b({{QString::fromUtf8(c.stored)}});
    EXPECT_EQ(b.group.itemIndex(), c.index) << c.stored;
    EXPECT_EQ(b.group.value(), QString::fromUtf8(c.stored));
    int checked = 0;
    for (int i = 0; i < kItems.size(); ++i) checked += b.group.button(i)->isChecked();
    EXPECT_EQ(checked, c.index >= 0 ? 1 : 0) << c.stored;
    EXPECT_EQ(b.t.table.state(), State::Browse);
  }
}

TEST(DBRadioGroupTest, ClickStoresTheValueThenSignals) {
  Bound b({{"Alle"}});
  QStringList atSignal;
  QObject::connect(&b.group, &ui::DBRadioGroup::clicked,
                   [&] { atSignal << b.t.table.fieldByName("SEL").asString(); });
  b.group.button(2)->click();
  EXPECT_EQ(b.t.table.state(), State::Edit);
  EXPECT_EQ(atSignal, QStringList({"Gruppe"}));
  EXPECT_EQ(b.group.value(), "Gruppe");
  b.t.table.post();
  EXPECT_EQ(b.t.stored(0, "SEL").toString(), "Gruppe");
}

TEST(DBRadioGroupTest, FollowsRecordsAndSetValueStores) {
  Bound b({{"Alle"}, {"Akt"}, {"Unbekannt"}});
  QStringList seen;
  QObject::connect(&b.group, &ui::DBRadioGroup::valueChanged, [&](const QString& v) { seen << v; });
  b.t.table.next();
  EXPECT_EQ(b.group.itemIndex(), 1);
  b.t.table.next();
  EXPECT_EQ(b.group.itemIndex(), -1);
  b.group.setValue("Gruppen");  // as one group copies another's value
  EXPECT_EQ(b.group.itemIndex(), 3);
  EXPECT_EQ(b.t.table.fieldByName("SEL").asString(), "Gruppen");
  EXPECT_EQ(seen, QStringList({"Akt", "Unbekannt", "Gruppen"}));
}

TEST(DBRadioGroupTest, ItemsReplacedAtRunTimeKeepTheValues) {
  Bound b({{"Akt"}});
  b.group.setItems(QStringList(4, QStringLiteral(" ")));
  EXPECT_EQ(b.group.button(0)->text(), " ");
  EXPECT_EQ(b.group.itemIndex(), 1);
  b.group.button(3)->click();
  EXPECT_EQ(b.t.table.fieldByName("SEL").asString(), "Gruppen");
  // Without a value of its own an item stands for its caption.
  b.group.setValues({"Alle"});
  b.group.setItems({"A", "Zwei"});
  EXPECT_EQ(b.group.valueOf(0), "Alle");
  EXPECT_EQ(b.group.valueOf(1), "Zwei");
}

TEST(DBRadioGroupTest, RefusedClickGoesBack) {
  uitest::FixedDataSet fixed({"SEL"}, {{QStringLiteral("Akt")}});
  fixed.open();
  db::DataSource fs;
  fs.setDataSet(&fixed);
  ui::DBRadioGroup g;
  g.setItems(kItems);
  g.setValues(kValues);
  g.setDataSource(&fs);
  g.setDataField("SEL");
  int clicks = 0;
  QObject::connect(&g, &ui::DBRadioGroup::clicked, [&] { ++clicks; });
  g.button(0)->click();
  EXPECT_EQ(g.itemIndex(), 1);
  EXPECT_EQ(clicks, 0);

  Bound b({{"Akt"}});
  b.group.setReadOnly(true);
  b.group.button(0)->click();
  EXPECT_EQ(b.group.itemIndex(), 1);
  EXPECT_EQ(b.t.table.state(), State::Browse);
}

TEST(DBRadioGroupTest, ColumnsAreFilledTopToBottom) {
  ui::DBRadioGroup g;
  QStringList items;
  for (int i = 0; i < 20; ++i) items << QString::number(i);
  g.setItems(items);
  g.setColumns(10);
  auto* grid = g.findChild<QGridLayout*>();
  ASSERT_NE(grid, nullptr);
  struct {
    int item, row, column;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {19, 1, 9}};
  for (const auto& c : cases) {
    int row = -1, col = -1, rs, cs;
    grid->getItemPosition(grid->indexOf(g.button(c.item)), &row, &col, &rs, &cs);
    EXPECT_EQ(row, c.row) << c.item;
    EXPECT_EQ(col, c.column) << c.item;
  }
  // Unbound, the group keeps the value itself.
  g.button(5)->click();
  EXPECT_EQ(g.value(), "5");
}

}  // namespace

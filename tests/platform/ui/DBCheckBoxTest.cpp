// DBCheckBox: "J"/"N", other content left alone until clicked.
#include <gtest/gtest.h>

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/support/UiTables.h"

using State = db::DataSet::State;

namespace {

TEST(DBCheckBoxTest, ShowsAndStoresJN) {
  struct {
    const char* stored;
    bool checked;
    const char* afterClick;
  } cases[] = {
      // A small j is no "J": the evaluation counts it as not set, so the box
      // must not show it ticked.
      {"J", true, "N"}, {"j", false, "J"}, {"N", false, "J"},
      {"", false, "J"}, {"X", false, "J"}, {"Ja", false, "J"},
  };
  for (const auto& c : cases) {
    uitest::TempTable t({{"FLAG", 'C', 2, 0}, {"NAME", 'C', 5, 0}},
                        {{QString::fromUtf8(c.stored), QStringLiteral("a")}});
    ui::DBCheckBox box;
    box.setDataSource(&t.source);
    box.setDataField("FLAG");
    EXPECT_EQ(box.isChecked(), c.checked) << c.stored;
    // Showing rewrites nothing.
    EXPECT_EQ(t.table.state(), State::Browse) << c.stored;
    EXPECT_EQ(t.stored(0, "FLAG").toString(), QString::fromUtf8(c.stored));

    QString atSignal;
    QObject::connect(&box, &QCheckBox::clicked, [&] { atSignal = t.table.fieldByName("FLAG").asString(); });
    box.click();
    EXPECT_EQ(box.isChecked(), !c.checked) << c.stored;
    EXPECT_EQ(t.table.state(), State::Edit);
    EXPECT_EQ(atSignal, QString::fromUtf8(c.afterClick)) << "clicked() comes after the store";
    t.table.post();
    EXPECT_EQ(t.stored(0, "FLAG").toString(), QString::fromUtf8(c.afterClick)) << c.stored;
  }
}

TEST(DBCheckBoxTest, FollowsTheRecordAndRefusesWhereNothingMayChange) {
  uitest::TempTable t({{"FLAG", 'C', 1, 0}}, {{"J"}, {"N"}});
  ui::DBCheckBox box;
  box.setDataSource(&t.source);
  box.setDataField("FLAG");
  EXPECT_TRUE(box.isChecked());
  t.table.next();
  EXPECT_FALSE(box.isChecked());

  box.setReadOnly(true);
  box.click();
  EXPECT_FALSE(box.isChecked());
  EXPECT_EQ(t.table.state(), State::Browse);

  uitest::FixedDataSet fixed({"FLAG"}, {{QStringLiteral("J")}});
  fixed.open();
  db::DataSource fs;
  fs.setDataSet(&fixed);
  ui::DBCheckBox fixedBox;
  fixedBox.setDataSource(&fs);
  fixedBox.setDataField("FLAG");
  fixedBox.click();
  EXPECT_TRUE(fixedBox.isChecked());
  EXPECT_EQ(fixed.fieldByName("FLAG").asString(), "J");
}

}  // namespace

// The data-aware widgets as promoted widgets of a form file: the designer's
// properties reach them, and binding afterwards shows the record.
#include <gtest/gtest.h>

#include <QToolButton>

#include "platform/ui/support/UiTables.h"
#include "ui_PromotedForm.h"

namespace {

TEST(PromotedTest, FormPropertiesReachTheWidgets) {
  uitest::TempTable t({{"NAME", 'C', 6, 0}, {"BEM", 'M', 10, 0}, {"FLAG", 'C', 1, 0}, {"SEL", 'C', 2, 0}},
                      {{QStringLiteral("Anna"), QStringLiteral("x\r\ny"), QStringLiteral("J"),
                        QStringLiteral("3")}});
  QWidget form;
  Ui::PromotedForm f;
  f.setupUi(&form);
  EXPECT_EQ(f.DBEdit1->objectName(), "DBEdit1");
  EXPECT_EQ(f.DBEdit1->dataField(), "NAME");
  EXPECT_TRUE(f.DBEdit1->isReadOnly());
  EXPECT_EQ(f.DBRadioGroup1->items(), QStringList({"eins", "zwei", "drei"}));
  EXPECT_EQ(f.DBRadioGroup1->columns(), 2);
  EXPECT_TRUE(f.DBGrid1->isReadOnly());
  EXPECT_FALSE(f.DBNavigator1->confirmDelete());

  f.DBEdit1->setDataSource(&t.source);
  f.DBMemo1->setDataSource(&t.source);
  f.DBCheckBox1->setDataSource(&t.source);
  f.DBRadioGroup1->setDataSource(&t.source);
  f.DBGrid1->setDataSource(&t.source);
  f.DBNavigator1->setDataSource(&t.source);
  EXPECT_EQ(f.DBEdit1->text(), "Anna");
  EXPECT_EQ(f.DBEdit1->maxLength(), 6);
  EXPECT_EQ(f.DBMemo1->toPlainText(), "x\ny");
  EXPECT_TRUE(f.DBCheckBox1->isChecked());
  EXPECT_EQ(f.DBRadioGroup1->itemIndex(), 2);
  EXPECT_EQ(f.DBGrid1->model()->rowCount(), 1);
  EXPECT_TRUE(f.DBNavigator1->button(ui::DBNavigator::Insert)->isEnabled());
}

}  // namespace

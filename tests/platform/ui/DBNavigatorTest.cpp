// DBNavigator: chosen buttons, enabled states, actions, delete confirmation.
#include <gtest/gtest.h>

#include <QToolButton>

#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/ScriptedPort.h"
#include "platform/ui/support/UiTables.h"

using Kind = ui::ScriptedPort::Kind;
using Nav = ui::DBNavigator;
using State = db::DataSet::State;

namespace {

const QList<dbf::FieldDef> kFields = {{"NAME", 'C', 8, 0}, {"ZAHL", 'N', 4, 0}};

QList<QList<QVariant>> rows(int n) {
  QList<QList<QVariant>> r;
  for (int i = 0; i < n; ++i) r.push_back({QStringLiteral("r%1").arg(i), double(i)});
  return r;
}

Nav::Buttons enabledButtons(const Nav& nav) {
  Nav::Buttons on;
  for (Nav::Button b : {Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete,
                        Nav::Edit, Nav::Post, Nav::Cancel, Nav::Refresh})
    if (nav.button(b)->isEnabled()) on |= b;
  return on;
}

TEST(DBNavigatorTest, ShowsOnlyTheChosenButtons) {
  Nav nav;
  nav.setVisibleButtons(Nav::Insert | Nav::Delete);
  for (Nav::Button b : {Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete,
                        Nav::Edit, Nav::Post, Nav::Cancel, Nav::Refresh})
    EXPECT_EQ(nav.button(b)->isVisibleTo(&nav), b == Nav::Insert || b == Nav::Delete) << int(b);
}

TEST(DBNavigatorTest, ButtonsAreEnabledAsTheDatasetAllows) {
  const Nav::Buttons moves = Nav::First | Nav::Prior | Nav::Next | Nav::Last;
  const Nav::Buttons change = Nav::Insert | Nav::Delete | Nav::Edit;
  struct {
    const char* name;
    int rows;
    std::function<void(db::DataSet&)> step;
    Nav::Buttons expected;
  } cases[] = {
      {"first of three", 3, [](db::DataSet&) {}, Nav::Next | Nav::Last | change | Nav::Refresh},
      {"middle", 3, [](db::DataSet& d) { d.next(); }, moves | change | Nav::Refresh},
      {"last", 3, [](db::DataSet& d) { d.last(); }, Nav::First | Nav::Prior | change | Nav::Refresh},
      {"back at first by prior", 3, [](db::DataSet& d) { d.next(); d.prior(); },
       Nav::Next | Nav::Last | change | Nav::Refresh},
      {"empty", 0, [](db::DataSet&) {}, Nav::Insert | Nav::Edit | Nav::Refresh},
      {"editing", 3, [](db::DataSet& d) { d.next(); d.edit(); },
       moves | Nav::Insert | Nav::Delete | Nav::Post | Nav::Cancel | Nav::Refresh},
      {"closed", 3, [](db::DataSet& d) { d.close(); }, Nav::Buttons()},
  };
  for (const auto& c : cases) {
    uitest::TempTable t(kFields, rows(c.rows));
    Nav nav;
    nav.setDataSource(&t.source);
    c.step(t.table);
    EXPECT_EQ(enabledButtons(nav), c.expected) << c.name;
  }

  uitest::FixedDataSet fixed({"NAME"}, {{QStringLiteral("a")}, {QStringLiteral("b")}});
  fixed.open();
  db::DataSource fs;
  fs.setDataSet(&fixed);
  Nav nav;
  nav.setDataSource(&fs);
  EXPECT_EQ(enabledButtons(nav), Nav::Next | Nav::Last | Nav::Refresh) << "read-only dataset";
}

TEST(DBNavigatorTest, ButtonsMoveAndChange) {
  uitest::TempTable t(kFields, rows(3));
  ui::ScriptedPort port;
  Nav nav;
  nav.setDataSource(&t.source);
  struct {
    Nav::Button button;
    int recNo;
    State state;
  } steps[] = {
      {Nav::Last, 3, State::Browse},   {Nav::Prior, 2, State::Browse}, {Nav::First, 1, State::Browse},
      {Nav::Next, 2, State::Browse},   {Nav::Edit, 2, State::Edit},    {Nav::Cancel, 2, State::Browse},
      {Nav::Insert, 0, State::Insert}, {Nav::Post, 0, State::Browse},
  };
  for (const auto& s : steps) {
    nav.button(s.button)->click();
    EXPECT_EQ(t.table.state(), s.state) << int(s.button);
    if (s.recNo) {
      EXPECT_EQ(t.table.recNo(), s.recNo) << int(s.button);
    }
  }
  EXPECT_EQ(t.storedCount(), 4);
  EXPECT_TRUE(port.shown().isEmpty());
}

TEST(DBNavigatorTest, DeleteAsksFirst) {
  uitest::TempTable t(kFields, rows(3));
  ui::ScriptedPort port;
  Nav nav;
  nav.setDataSource(&t.source);
  t.table.next();
  port.answerConfirm(false);
  nav.button(Nav::Delete)->click();
  EXPECT_EQ(t.storedCount(), 3);
  port.answerConfirm(true);
  nav.button(Nav::Delete)->click();
  EXPECT_EQ(t.storedCount(), 2);
  EXPECT_EQ(t.stored(1, "NAME").toString(), "r2");
  EXPECT_EQ(port.texts(Kind::Confirm), QStringList({"Datensatz löschen?", "Datensatz löschen?"}));

  nav.setConfirmDelete(false);
  nav.button(Nav::Delete)->click();
  EXPECT_EQ(t.storedCount(), 1);
  EXPECT_EQ(port.pendingAnswers(), 0);
}

TEST(DBNavigatorTest, AFailedPostIsShownAndKeepsTheRecord) {
  uitest::TempTable t(kFields, rows(1));
  ui::ScriptedPort port;
  Nav nav;
  nav.setDataSource(&t.source);
  ui::DBEdit zahl;
  zahl.setDataSource(&t.source);
  zahl.setDataField("ZAHL");
  zahl.selectAll();
  uitest::typeText(&zahl, "1-2");
  nav.button(Nav::Post)->click();
  ASSERT_EQ(port.texts(Kind::Error).size(), 1);
  EXPECT_EQ(t.table.state(), State::Edit);
  EXPECT_EQ(zahl.text(), "1-2");
  EXPECT_EQ(t.stored(0, "ZAHL").toDouble(), 0.0);
}

}  // namespace

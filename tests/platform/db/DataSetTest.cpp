// The cursor rules that the forms and result-table writers depend on.
#include <gtest/gtest.h>

#include "platform/db/DataSource.h"
#include "platform/db/support/MemorySource.h"
#include "platform/rt/Errors.h"

using db::DataSet;
using dbtest::makeSource;
using dbtest::MemoryDataSet;

namespace {

// Runs a script of operations separated by blanks:
//   A append, I insert, E edit, P post, C cancel, D delete, N next, F first,
//   X close, =v set TEXT to v.
// Returns "" or the kind of error an operation raised ("notediting").
QString run(MemoryDataSet& ds, const QString& script) {
  for (const QString& op : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    try {
      if (op == "A") ds.append();
      else if (op == "I") ds.insert();
      else if (op == "E") ds.edit();
      else if (op == "P") ds.post();
      else if (op == "C") ds.cancel();
      else if (op == "D") ds.deleteRecord();
      else if (op == "N") ds.next();
      else if (op == "F") ds.first();
      else if (op == "X") ds.close();
      else if (op.startsWith('=')) ds.fieldByName("TEXT").setAsString(op.mid(1));
      else ADD_FAILURE() << "bad op " << op.toStdString();
    } catch (const db::NotEditingError&) {
      return QStringLiteral("notediting");
    }
  }
  return QString();
}

struct RuleCase {
  const char* name;
  const char* initial;  // rows, '|'-separated ("" none)
  const char* script;
  const char* rows;     // TEXT of every stored row afterwards, each ended by ';'
  DataSet::State state;
  const char* error;
};

const RuleCase kRules[] = {
    {"unchanged new record dropped by next append", "", "A A", "", DataSet::State::Insert, ""},
    {"changed new record stored by next append", "", "A =x A", "x;", DataSet::State::Insert, ""},
    {"explicit post of unchanged new record stores empty record", "", "A P", ";", DataSet::State::Browse, ""},
    {"result-table block ends with an empty record", "", "A =a A =b A P", "a;b;;", DataSet::State::Browse, ""},
    {"cancel drops a changed new record", "", "A =x C", "", DataSet::State::Browse, ""},
    {"moving off a changed new record stores it", "r", "A =x F", "r;x;", DataSet::State::Browse, ""},
    {"moving off an unchanged new record drops it", "r", "A F", "r;", DataSet::State::Browse, ""},
    {"closing stores a changed new record", "", "A =x X", "x;", DataSet::State::Inactive, ""},
    {"edit then cancel keeps the old value", "r", "E =x C", "r;", DataSet::State::Browse, ""},
    {"edit then move stores the change", "r|s", "E =x N", "x;s;", DataSet::State::Browse, ""},
    {"insert in the middle is stored at the end", "r|s", "I =x P", "r;s;x;", DataSet::State::Browse, ""},
    {"post in browse state", "r", "P", "r;", DataSet::State::Browse, "notediting"},
    {"post after post", "", "A =x P P", "x;", DataSet::State::Browse, "notediting"},
    {"setting a field in browse state", "r", "=x", "r;", DataSet::State::Browse, "notediting"},
    {"edit on an empty dataset inserts", "", "E =z P", "z;", DataSet::State::Browse, ""},
    {"delete of a pending new record cancels it", "r", "A =x D", "r;", DataSet::State::Browse, ""},
    {"delete in edit drops the change and the record", "r|s", "E =x D", "s;", DataSet::State::Browse, ""},
};

class AppendPostRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(AppendPostRules, StoredRowsAndState) {
  const RuleCase& c = GetParam();
  const QString initial = QString::fromUtf8(c.initial);
  MemoryDataSet ds(makeSource(initial.isEmpty() ? QStringList() : initial.split('|')));
  ds.open();
  EXPECT_EQ(run(ds, QString::fromUtf8(c.script)), QString::fromUtf8(c.error));
  EXPECT_EQ(ds.mem().column0(), QString::fromUtf8(c.rows));
  EXPECT_EQ(ds.state(), c.state);
}

INSTANTIATE_TEST_SUITE_P(DataSet, AppendPostRules, ::testing::ValuesIn(kRules),
                         [](const auto& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

TEST(DataSet, NavigationKeepsLastRecordAfterNextPastTheEnd) {
  MemoryDataSet ds(makeSource({"a", "b", "c"}));
  ds.open();
  EXPECT_TRUE(ds.bof());
  EXPECT_FALSE(ds.eof());
  struct Step {
    char op;
    const char* current;
    bool bof, eof;
  };
  const Step steps[] = {{'N', "b", false, false}, {'N', "c", false, false}, {'N', "c", false, true},
                        {'N', "c", false, true},  {'P', "b", false, false}, {'F', "a", true, false},
                        {'P', "a", true, false},  {'L', "c", false, true}};
  for (const Step& s : steps) {
    if (s.op == 'N') ds.next();
    else if (s.op == 'P') ds.prior();
    else if (s.op == 'F') ds.first();
    else ds.last();
    EXPECT_EQ(ds.fieldByName("text").asString(), QString::fromUtf8(s.current)) << s.op;
    EXPECT_EQ(ds.bof(), s.bof) << s.op << s.current;
    EXPECT_EQ(ds.eof(), s.eof) << s.op << s.current;
  }
  EXPECT_EQ(ds.recNo(), 3);
  EXPECT_EQ(ds.moveBy(-5), -2);
  EXPECT_TRUE(ds.bof());

  MemoryDataSet empty(makeSource());
  empty.open();
  EXPECT_TRUE(empty.eof());
  EXPECT_TRUE(empty.bof());
  empty.next();
  EXPECT_TRUE(empty.eof());
  EXPECT_TRUE(empty.fieldByName("TEXT").isNull());
}

TEST(DataSet, BookmarksSurviveRowsAddedAndRemovedBehindTheCursor) {
  MemoryDataSet ds(makeSource({"a", "b", "c"}));
  ds.open();
  ds.next();
  const DataSet::Bookmark b = ds.bookmark();
  ds.first();
  ds.deleteRecord();  // "a" gone: "b" is now row 0
  ds.last();
  ds.gotoBookmark(b);
  EXPECT_EQ(ds.fieldByName("TEXT").asString(), "b");
  ds.deleteRecord();
  EXPECT_FALSE(ds.bookmarkValid(b));
  EXPECT_THROW(ds.gotoBookmark(b), db::DatabaseError);
  EXPECT_EQ(ds.fieldByName("TEXT").asString(), "c");
}

TEST(DataSet, FieldByNameIsCaseInsensitiveAndNamesAMissingField) {
  MemoryDataSet ds(makeSource({"a"}));
  ds.open();
  EXPECT_EQ(&ds.fieldByName("num"), ds.findField("NUM"));
  EXPECT_EQ(ds.findField("NOPE"), nullptr);
  try {
    ds.fieldByName("NOPE");
    FAIL();
  } catch (const db::DatabaseError& e) {
    EXPECT_TRUE(e.message().contains("NOPE")) << e.message().toStdString();
  }
}

TEST(DataSet, TextIsCutToTheFieldWidthAndNumbersConvert) {
  MemoryDataSet ds(makeSource());
  ds.open();
  ds.append();
  db::Field& text = ds.fieldByName("TEXT");
  db::Field& num = ds.fieldByName("NUM");
  struct Case {
    const char* in;
    const char* text;
  } const texts[] = {{"12345678901234", "1234567890"}, {"kurz", "kurz"}, {"", ""}};
  for (const auto& c : texts) {
    text.setAsString(QString::fromUtf8(c.in));
    EXPECT_EQ(text.asString(), QString::fromUtf8(c.text));
  }
  struct Num {
    const char* in;
    double value;
    const char* shown;
  } const nums[] = {{"0,32", 0.32, "0,32"}, {"0.32", 0.32, "0,32"}, {" 50 ", 50, "50"}, {"-2,5", -2.5, "-2,5"}};
  for (const auto& c : nums) {
    num.setAsString(QString::fromUtf8(c.in));
    EXPECT_DOUBLE_EQ(num.asFloat(), c.value) << c.in;
    EXPECT_EQ(num.asString(), QString::fromUtf8(c.shown)) << c.in;
  }
  num.setAsString("");
  EXPECT_TRUE(num.isNull());
  EXPECT_EQ(num.asInteger(), 0);
  EXPECT_THROW(num.setAsString("abc"), db::DatabaseError);
  num.setAsFloat(2.5);
  EXPECT_EQ(num.asInteger(), 2);  // halves to even
}

TEST(DataSet, RangeOfANumberFieldIsCheckedWhenSet) {
  MemoryDataSet ds(makeSource());
  db::Field* maxx = ds.addField("NUM", db::FieldKind::Number);
  ds.addField("TEXT", db::FieldKind::Text, 10);
  ds.open();
  maxx->setMaxValue(50);
  ds.edit();  // empty: inserts
  ASSERT_EQ(ds.state(), DataSet::State::Insert);
  maxx->setAsInteger(50);
  try {
    maxx->setAsInteger(51);
    FAIL() << "51 accepted";
  } catch (const db::FieldRangeError& e) {
    EXPECT_EQ(e.message(),
              "51 ist kein gültiger Wert für das Feld 'NUM'. Der erlaubte Bereich ist 0 bis 50.");
  }
  EXPECT_THROW(maxx->setAsString("-1"), db::FieldRangeError);
  EXPECT_EQ(maxx->asInteger(), 50);
  maxx->setMaxValue(0);  // no limits at all
  EXPECT_NO_THROW(maxx->setAsFloat(1e6));
}

TEST(DataSet, ControlEditOnAnEmptyDataSetInsertsARecord) {
  MemoryDataSet ds(makeSource());
  ds.open();
  db::DataSource src;
  src.setDataSet(&ds);
  QString pending = "typed";
  QObject control;
  src.addPendingWriter(&control, [&] { ds.fieldByName("TEXT").setAsString(pending); });
  ASSERT_TRUE(src.edit());
  EXPECT_EQ(ds.state(), DataSet::State::Insert);
  ds.post();  // the control's pending text goes with the record
  EXPECT_EQ(ds.mem().column0(), "typed;");

  ASSERT_TRUE(src.edit());
  EXPECT_EQ(ds.state(), DataSet::State::Edit);
  pending = "again";
  ds.next();  // moving off writes the pending text and stores it
  EXPECT_EQ(ds.mem().column0(), "again;");

  src.setAutoEdit(false);
  EXPECT_FALSE(src.edit());
  EXPECT_EQ(ds.state(), DataSet::State::Browse);
}

TEST(DataSet, EventsRunInOrderAndBeforeInsertMayRefuse) {
  MemoryDataSet ds(makeSource({"r"}));
  QStringList log;
  bool refuse = false;
  ds.setBeforeInsert([&](DataSet&) {
    log << "beforeInsert";
    if (refuse) throw db::DatabaseError("verweigert");
  });
  ds.setAfterInsert([&](DataSet& d) {
    log << "afterInsert";
    d.fieldByName("NUM").setAsFloat(0.32);  // a default, not posted
  });
  ds.setAfterPost([&](DataSet&) { log << "afterPost"; });
  ds.setAfterScroll([&](DataSet&) { log << "afterScroll"; });
  ds.open();
  ds.append();
  EXPECT_EQ(ds.mem().writes(), 1);  // the initial row only: defaults are not posted
  ds.append();                      // the defaults count as a change: stored
  ds.cancel();
  EXPECT_EQ(log, QStringList({"afterScroll", "beforeInsert", "afterInsert", "afterScroll", "afterPost",
                              "beforeInsert", "afterInsert", "afterScroll", "afterScroll"}));
  EXPECT_EQ(ds.recordCount(), 2);
  EXPECT_DOUBLE_EQ(ds.mem().value(1, 1).toDouble(), 0.32);

  refuse = true;
  log.clear();
  EXPECT_THROW(ds.append(), db::DatabaseError);
  EXPECT_EQ(ds.state(), DataSet::State::Browse);
  EXPECT_EQ(ds.recordCount(), 2);
  EXPECT_EQ(log, QStringList({"beforeInsert"}));
}

TEST(DataSet, DisabledControlsGetOneNotificationWhenEnabledAgain) {
  MemoryDataSet ds(makeSource({"a", "b", "c"}));
  ds.open();
  db::DataSource src;
  src.setDataSet(&ds);
  int changes = 0, reset = 0;
  QObject::connect(&src, &db::DataSource::dataChange, [&](db::Field*) { ++changes; });
  QObject::connect(&src, &db::DataSource::dataSetChanged, [&] { ++reset; });
  ds.disableControls();
  ds.disableControls();
  ds.next();
  ds.append();
  ds.fieldByName("TEXT").setAsString("d");
  ds.post();
  ds.enableControls();
  EXPECT_EQ(changes + reset, 0);
  ds.enableControls();
  EXPECT_EQ(reset, 1);
  EXPECT_EQ(changes, 1);
  ds.first();
  EXPECT_GE(changes, 2);
}

TEST(DataSet, GridReadsRowsWithoutMovingTheCursor) {
  MemoryDataSet ds(makeSource({"a", "b", "c"}));
  ds.open();
  ds.next();
  ds.insert();
  ds.fieldByName("TEXT").setAsString("neu");
  EXPECT_EQ(ds.displayRowCount(), 4);
  EXPECT_EQ(ds.currentDisplayRow(), 1);
  QStringList shown;
  for (int r = 0; r < ds.displayRowCount(); ++r) shown << ds.displayText(r, 0);
  EXPECT_EQ(shown, QStringList({"a", "neu", "b", "c"}));
  EXPECT_TRUE(ds.displayValue(9, 0).isNull());
  ds.moveToDisplayRow(3);  // "c": the new record is stored at the end first
  EXPECT_EQ(ds.fieldByName("TEXT").asString(), "c");
  EXPECT_EQ(ds.mem().column0(), "a;b;c;neu;");
}

TEST(DataSet, AFailedPostIsReportedAndKeepsTheRecord) {
  MemoryDataSet ds(makeSource({"r"}));
  ds.open();
  ds.append();
  ds.fieldByName("TEXT").setAsString("x");
  ds.mem().setFailWrites(true);
  EXPECT_THROW(ds.post(), rt::IoError);  // a real failure, not NotEditingError
  EXPECT_EQ(ds.state(), DataSet::State::Insert);
  EXPECT_EQ(ds.fieldByName("TEXT").asString(), "x");
  EXPECT_THROW(ds.next(), rt::IoError);  // moving off cannot lose it either
  EXPECT_EQ(ds.state(), DataSet::State::Insert);
  ds.mem().setFailWrites(false);
  ds.post();
  EXPECT_EQ(ds.mem().column0(), "r;x;");

  // Closing reports the failure and closes all the same.
  ds.edit();
  ds.fieldByName("TEXT").setAsString("y");
  ds.mem().setFailWrites(true);
  EXPECT_THROW(ds.close(), rt::IoError);
  EXPECT_FALSE(ds.isActive());
  EXPECT_EQ(ds.mem().column0(), "r;x;");
}

TEST(DataSet, ReadOnlySourceRefusesChanges) {
  auto src = makeSource({"a"});
  src->setEditable(false);
  MemoryDataSet ds(src);
  ds.open();
  EXPECT_FALSE(ds.canModify());
  EXPECT_THROW(ds.edit(), db::DatabaseError);
  EXPECT_THROW(ds.append(), db::DatabaseError);
  EXPECT_THROW(ds.deleteRecord(), db::DatabaseError);
  EXPECT_EQ(ds.state(), DataSet::State::Browse);
}

}  // namespace

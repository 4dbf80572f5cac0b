#include "core/Cluster.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "platform/rt/Errors.h"
#include "platform/rt/TextWriter.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Cl = std::vector<std::vector<std::int16_t>>;

// The partition as plain lists; an absent cluster shows as {-99}.
Cl inhalt(const TCluster& c) {
  Cl r;
  for (std::int16_t i = 0; i < c.Anzahl(); ++i) {
    if (!c.Liste().GetObjekt(i)) {
      r.push_back({-99});
      continue;
    }
    std::vector<std::int16_t> m;
    for (std::int16_t j = 0; j < c.Groesse(i); ++j) m.push_back(c.Element(i, j));
    r.push_back(m);
  }
  return r;
}

void fuellen(TCluster& c, const Cl& cl) {
  for (std::size_t i = 0; i < cl.size(); ++i)
    for (std::int16_t x : cl[i]) c.Hinzufuegen(std::int16_t(i), x);
}

QStringList textVon(const TCluster& c, const QStringList* namen) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath("ERG.TXT");
  {
    rt::TextWriter w(pfad, rt::CodePage::Windows1252);
    c.SchreibeText(w, "CLUSTER:", namen);
    w.close();
  }
  QFile f(pfad);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QString t = QString::fromLatin1(f.readAll());
  EXPECT_TRUE(t.endsWith("\r\n"));
  t.chop(2);
  return t.split("\r\n");
}

TEST(Cluster, ElementsAndGrowth) {
  TCluster c;
  EXPECT_EQ(c.Anzahl(), 0);
  c.SetElement(2, 1, 7);  // creates cluster 2 and absent clusters 0 and 1
  EXPECT_EQ(c.Anzahl(), 3);
  EXPECT_EQ(c.Groesse(2), 2);
  EXPECT_EQ(c.Element(2, 0), KeinInt);
  EXPECT_EQ(c.Element(2, 1), 7);
  EXPECT_EQ(c.Element(2, 9), KeinInt);
  EXPECT_THROW(c.Groesse(0), rt::Error);
  c.Hinzufuegen(2, 8);
  c.Hinzufuegen(0, 5);
  EXPECT_EQ(inhalt(c), (Cl{{5}, {-99}, {KeinInt, 7, 8}}));
  c.Leeren();
  EXPECT_EQ(c.Anzahl(), 0);
}

TEST(Cluster, Copies) {
  TCluster q;
  fuellen(q, {{0}, {1, 2}, {3}, {4, 5, 6}});
  TCluster m;
  m.KopiereMehrfacheVon(q);
  EXPECT_EQ(inhalt(m), (Cl{{1, 2}, {4, 5, 6}}));

  // KopiereVon overwrites position by position and keeps what lies beyond.
  TCluster z;
  fuellen(z, {{9, 9, 9}, {9}, {9}, {9}, {9, 9}});
  z.KopiereVon(q);
  EXPECT_EQ(inhalt(z), (Cl{{0, 9, 9}, {1, 2}, {3}, {4, 5, 6}, {9, 9}}));
  TCluster leer;
  z.KopiereVon(leer);
  EXPECT_EQ(z.Anzahl(), 5);
}

TEST(Cluster, TextLine) {
  const QStringList namen{"A", "B", "C", "D"};
  struct Fall {
    Cl cl;
    const QStringList* namen;
    QString zeile;
  } faelle[] = {
      {{{0, 2}, {1, 3}}, &namen, "A,C - B,D"},
      {{}, &namen, ""},
      {{{0, 2}, {1, 3}}, nullptr, "1,3 - 2,4"},
      {{{0, 4}, {7}}, &namen, "A,5 - 8"},  // no name for the index: index + 1
  };
  for (const Fall& f : faelle) {
    TCluster c;
    fuellen(c, f.cl);
    EXPECT_EQ(textVon(c, f.namen), (QStringList{"", "", "CLUSTER:", "", f.zeile, ""})) << f.zeile.toStdString();
  }
  // An absent cluster between two still gets its separator; so does an
  // an absent first member leaves the comma before the second.
  TCluster c;
  c.SetElement(0, 0, 0);
  c.SetElement(2, 1, 1);
  EXPECT_EQ(textVon(c, &namen)[4], "A -  - ,B");
}

TEST(Cluster, LiesText) {
  const QStringList namen{"a", "B", "c", "D", "e f"};
  struct Fall {
    QByteArray text;
    Cl cl;
    QString fehler;
  } faelle[] = {
      {"a, b -c,\r\nd", {{0, 1}, {2, 3}}, ""},
      {"A,c\n-\r\nB", {{0, 2}, {1}}, ""},
      {"a,,b", {{0, KeinInt, 1}}, "Fehler bei "},
      {"a,x-c,y", {{0}, {2}}, "Fehler bei y"},   // the last name not found wins
      {"e f,a", {{KeinInt, 0}}, "Fehler bei ef"},  // blanks go before the look-up
      {"a-", {{0}}, "Fehler bei "},
  };
  for (const Fall& f : faelle) {
    TCluster c;
    QString fehler = "alt";
    c.LiesText(f.text, namen, fehler);
    EXPECT_EQ(fehler, f.fehler.isEmpty() ? QString() : f.fehler) << f.text.constData();
    EXPECT_EQ(inhalt(c), f.cl) << f.text.constData();
  }
}

TEST(Cluster, LiesTextOfAnEmptyFieldLeavesThePartition) {
  TCluster c;
  fuellen(c, {{3, 1}});
  QString fehler;
  c.LiesText(QByteArray(), QStringList{"a"}, fehler);
  EXPECT_EQ(fehler, "F");
  EXPECT_EQ(inhalt(c), (Cl{{3, 1}}));
}

TEST(Cluster, LiesTextKeepsAtMost255CharactersOfAName) {
  const QString lang(255, QLatin1Char('X'));
  TCluster c;
  QString fehler;
  c.LiesText(QByteArray(300, 'x'), QStringList{"a", lang}, fehler);
  EXPECT_EQ(fehler, QString());
  EXPECT_EQ(inhalt(c), (Cl{{1}}));
}

}  // namespace

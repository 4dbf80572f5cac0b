// What ships beside the program: the template list, the templates and the
// read-in list, as the build generates them.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "platform/dbf/DbfFile.h"
#include "shell/Mvmainf.h"
#include "shell/Tabellenschema.h"
#include "support/Programmordner.h"

namespace {

TEST(VorlagenErzeugen, ListeUndLeereVorlagen) {
  Programmordner p;
  const QStringList liste = ListeLaden(p.pfad() + kVorlagenliste);
  ASSERT_EQ(liste.size(), 6);
  for (int i = 0; i < 6; ++i) {
    const QChar b = QLatin1Char(kTabellenBuchstaben[i]);
    // Longer than any project table's base name (seven characters and a letter).
    EXPECT_GE(QFileInfo(liste[i]).completeBaseName().size(), 9) << liste[i].toStdString();
    const auto t = dbf::DbfFile::open(p.pfad() + liste[i]);
    EXPECT_EQ(t->recordCount(), 0) << liste[i].toStdString();
    EXPECT_EQ(t->indexCount(), 0);
    // Every stored field of the component is in the file with its kind and width.
    for (const Schemafeld& f : Komponentenfelder(b)) {
      if (f.berechnet) continue;
      const int k = t->fieldIndex(f.name);
      ASSERT_GE(k, 0) << b.toLatin1() << " " << f.name.toStdString();
      EXPECT_EQ(t->fields()[k].type, f.typ) << f.name.toStdString();
      if (f.typ == 'C') {
        EXPECT_EQ(t->fields()[k].length, f.laenge) << f.name.toStdString();
      }
    }
  }
  // Table D: ALPHA is calculated in the component but a number in the file.
  const auto d = dbf::DbfFile::open(p.pfad() + liste[0]);
  const int alpha = d->fieldIndex(QStringLiteral("ALPHA"));
  ASSERT_GE(alpha, 0);
  EXPECT_EQ(d->fields()[alpha].type, 'N');
  const auto einles = dbf::DbfFile::open(p.pfad() + kEinleseliste);
  EXPECT_EQ(einles->recordCount(), 0);
  QStringList namen;
  for (const dbf::FieldDef& f : einles->fields()) namen << f.name;
  EXPECT_EQ(namen, (QStringList{"FNAME", "NAME", "PERSONNR", "STATUS", "ERROR", "DATUM", "BEMERKUNG"}));
}

}  // namespace

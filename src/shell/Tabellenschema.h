// The structure of the six project tables and of the read-in list, in one
// place: the table components declare their persistent fields from it, and
// the build generates the template tables and Einles.dbf from it.
//
// Numeric widths, the physical column order and the template file names are
// ours to choose; the templates carry no rows and no indexes.
#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include "platform/dbf/DbfFile.h"

// One persistent field of a table component.
struct Schemafeld {
  QString name;
  char typ = 'C';  // dBASE kind: C, N, D, M, B; unused for calculated fields
  int laenge = 0;
  int dezimalen = 0;
  bool berechnet = false;  // exists only in the component, not in the file
};

// The project table letters in the binding order of the project file.
inline constexpr char kTabellenBuchstaben[6] = {'D', 'Z', 'S', 'K', 'C', 'W'};

// The persistent fields of the component of table `buchstabe`, in the
// component's order. Empty for an unknown letter.
const QList<Schemafeld>& Komponentenfelder(QChar buchstabe);

// The columns of the template of table `buchstabe`, in file order: the stored
// fields of the component, and for table D also the numeric column ALPHA
// from which the evaluation reads individual alpha values.
QList<dbf::FieldDef> Vorlagenfelder(QChar buchstabe);

// File name of the template of table `buchstabe` in the program folder. The
// base names have more than eight characters, so no project table (seven
// characters and a letter) can ever be a template.
QString Vorlagendateiname(QChar buchstabe);

// The template list beside the program: one template file name a line.
inline const QString kVorlagenliste = QStringLiteral("Virdo.ORG");

// The read-in list beside the program.
inline const QString kEinleseliste = QStringLiteral("Einles.dbf");
QList<dbf::FieldDef> Einlesefelder();

// Writes what ships beside the program into `ordner` (with trailing '/'):
// the six empty templates, the template list and an empty read-in list.
// Raises rt::Error when a file cannot be written.
void VorlagenErzeugen(const QString& ordner);

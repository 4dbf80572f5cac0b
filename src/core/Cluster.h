// TCluster: a partition of elements numbered from 0 into numbered clusters,
// each an ordered list of element indices. Item c of Liste is cluster c, a
// TWertListe of 16-bit element indices; an absent item is an absent cluster.
//
// Clustertext, the text form in the report and in the comparison-cluster memo:
// clusters in number order separated by "-" (written " - "), members in order
// separated by "," (no blanks), each member the name of its element in a name
// list (the writer writes index + 1 when it has no name). The reader skips CR,
// LF and blanks anywhere.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "core/WertListe.h"

namespace db {
class DataSet;
class Field;
}  // namespace db
namespace rt {
class TextWriter;
}

class TCluster {
 public:
  TCluster();  // Create: no clusters
  ~TCluster();
  TCluster(const TCluster&) = delete;
  TCluster& operator=(const TCluster&) = delete;

  std::int16_t Anzahl() const;                      // clusters, absent ones included
  std::int16_t Groesse(std::int16_t i) const;       // cluster i must be present
  std::int16_t Element(std::int16_t i, std::int16_t j) const;  // KeinInt beyond the end
  void SetElement(std::int16_t i, std::int16_t j, std::int16_t x);
  void Hinzufuegen(std::int16_t i, std::int16_t x);
  void Leeren();
  void KopiereVon(const TCluster& Q);
  void KopiereMehrfacheVon(const TCluster& Q);

  // Report lines: two empty lines, the title, an empty line, the partition
  // line, an empty line. Names may be none.
  void SchreibeText(rt::TextWriter& F, const QString& Titel, const QStringList* Namen) const;
  // Appends the partition's records to an open dataset (member records per
  // cluster, a remark-only record between clusters), then posts.
  void SchreibeTabelle(const QString& Bemerkung, const QString& Feldname, db::DataSet& Tabelle,
                       const QStringList* Namen) const;
  // Reads Clustertext from a memo or BLOB field. Fehlertext: empty when all
  // went well, "F" for an empty field, "Fehler bei <name>" for the last name
  // not found.
  void LiesText(db::Field& Feld, const QStringList& Namen, QString& Fehlertext);
  // The same reading from the field's bytes (Windows-1252).
  void LiesText(const QByteArray& Inhalt, const QStringList& Namen, QString& Fehlertext);

  const TWertListe& Liste() const noexcept { return *liste_; }

 private:
  TWertListe* cluster(std::int16_t i) const;
  std::unique_ptr<TWertListe> liste_;
};

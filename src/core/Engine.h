// The per-data-set engine: from the anchors' correlations R of one data set
// (or group mean) it computes the critical values, D and Pi, the anchor
// clustering with its dendrogram, the iterated principal-axis factor
// analysis, the cut of the dendrogram at dkrit (Clustertabelle), the data
// set's partition, the rotation toward the cluster means and the FAKTOR and PI
// outputs (report text and result tables).
//
// Stufe tells the caller how far it came: 1 ended before the clustering (no
// Pi matrix), 2 ended at the cut without factor analysis, 3 ended in the
// factor iteration or at the cut after it, 0 completed. The caller skips the
// rest of the data set when it is not 0.
//
// Ownership: the engine takes over the correlation block and releases it with
// all its work arrays on every way out, an exception included (which then
// passes on, Stufe keeping its value).
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "core/RealFeld.h"
#include "platform/rt/Real6.h"

class TCluster;
class TMatrix;
namespace db {
class DataSet;
}
namespace rt {
class TextWriter;
}

// The result tables the engine appends to; either may be none when its table
// output is off.
struct EngineTabellen {
  db::DataSet* Faktor = nullptr;  // FAKTOR: CODE, BEMERKUNG, ANKER, SP1..
  db::DataSet* Pi = nullptr;      // PI: CODE, BEMERKUNG, ANKERNR, ANKER, SP1..
};

// A correlation block for n anchors: element (i, j) = R(i - 1, j - 1),
// i, j = 1..n, all else 0.
inline std::unique_ptr<RealFeld> KorrelationsblockAnlegen(int n) {
  return std::make_unique<RealFeld>(n, n);
}

// Bericht may be none when no text output is on. Cluster, PiMatrix and DMatrix
// are the run's DatensatzCluster, PiMatrix and DMatrix (each may be none when
// its part is not computed).
void PiFaktorClusterAuswertung(const QString& Code, const QString& Bemerkung,
                               std::unique_ptr<RealFeld> R, std::int16_t n, rt::Real6 Alpha,
                               rt::Real6 F, rt::TextWriter* Bericht, std::uint8_t& KeinCluster,
                               TCluster* Cluster, TMatrix* PiMatrix, TMatrix* DMatrix,
                               std::uint8_t& Stufe, const EngineTabellen& Tabellen = {});

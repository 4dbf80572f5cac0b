// The run-wide evaluation options: filled once per run from the configuration
// record and the project settings, read by the evaluation core and the run.
// The run creates and releases the lists, the report and the result matrices.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Cluster.h"
#include "core/Matrix.h"
#include "platform/rt/TextWriter.h"

// The twelve parts of an evaluation, in their fixed order.
enum class Auswertungsteil : std::uint8_t {
  SUM, Z, R, D, WAHR, CLUSTER, DENTRO, FAKTOR, PI, VGLVGL, VGLJJ, JJCL
};
inline constexpr int AnzahlAuswertungsteile = 12;

// One flag per part, indexed by Auswertungsteil.
class Teilschalter {
 public:
  bool& operator[](Auswertungsteil t) noexcept { return f_[static_cast<std::size_t>(t)]; }
  bool operator[](Auswertungsteil t) const noexcept { return f_[static_cast<std::size_t>(t)]; }
  void Loeschen() noexcept { f_.fill(false); }

 private:
  std::array<bool, AnzahlAuswertungsteile> f_{};
};

using TClusterListe = std::vector<std::unique_ptr<TCluster>>;

extern bool PiFehler;
extern bool Gruppiert;
extern std::int16_t AnzahlAnker;
extern std::int16_t AnzahlZuordnungen;
extern QString BerichtDateiName;
extern std::unique_ptr<QStringList> AnkerSpalten;
extern std::unique_ptr<QStringList> ZuordSpalten;
extern std::unique_ptr<QStringList> VglClusterNamen;
extern std::unique_ptr<TClusterListe> VglClusterListe;  // parallel to VglClusterNamen
extern std::unique_ptr<QStringList> JJNamen;
extern std::unique_ptr<TClusterListe> JJClusterListe;   // parallel to JJNamen
extern Teilschalter Berechnen;
extern Teilschalter TextAusgabe;
extern Teilschalter TabellenAusgabe;
extern bool BerichtSchreiben;
extern bool DatensatzKopf;
extern bool DStufe;
extern bool PQuadratisch;
extern bool NurMittel;
extern std::unique_ptr<rt::TextWriter> Bericht;  // the open report, none without text output
extern std::unique_ptr<TMatrix> PMatrix;
extern std::unique_ptr<TMatrix> ZMatrix;
extern std::unique_ptr<TMatrix> RMatrix;
extern std::unique_ptr<TMatrix> SMatrix;
extern std::unique_ptr<TMatrix> DMatrix;
extern std::unique_ptr<TMatrix> PiMatrix;
extern std::unique_ptr<TCluster> DatensatzCluster;

#include "core/Auswertungsoptionen.h"

bool PiFehler = false;
bool Gruppiert = false;
std::int16_t AnzahlAnker = 0;
std::int16_t AnzahlZuordnungen = 0;
QString BerichtDateiName;
std::unique_ptr<QStringList> AnkerSpalten;
std::unique_ptr<QStringList> ZuordSpalten;
std::unique_ptr<QStringList> VglClusterNamen;
std::unique_ptr<TClusterListe> VglClusterListe;
std::unique_ptr<QStringList> JJNamen;
std::unique_ptr<TClusterListe> JJClusterListe;
Teilschalter Berechnen;
Teilschalter TextAusgabe;
Teilschalter TabellenAusgabe;
bool BerichtSchreiben = false;
bool DatensatzKopf = false;
bool DStufe = false;
bool PQuadratisch = false;
bool NurMittel = false;
std::unique_ptr<rt::TextWriter> Bericht;
std::unique_ptr<TMatrix> PMatrix;
std::unique_ptr<TMatrix> ZMatrix;
std::unique_ptr<TMatrix> RMatrix;
std::unique_ptr<TMatrix> SMatrix;
std::unique_ptr<TMatrix> DMatrix;
std::unique_ptr<TMatrix> PiMatrix;
std::unique_ptr<TCluster> DatensatzCluster;

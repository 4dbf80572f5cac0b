// Significance levels, their tabulated quantiles, the F value series and the
// series form of the normal distribution function.
#include "core/Signifikanz.h"

#include <cmath>

#include "platform/rt/Arith.h"

namespace {

struct Stufe {
  long double prozent;
  long double zEinseitig;  // AlphaZuZ
  long double zFWert;      // FWertZuAlpha
};

// As tabulated; the F column deviates from the exact quantile in its last rows
// and must stay so.
constexpr Stufe kStufen[AnzahlStufen] = {
    {25.0L, 0.67449L, 0.67449L},
    {12.5L, 1.15035L, 0.318639L},
    {10.0L, 1.28155L, 0.253347L},
    {6.25L, 1.53412L, 0.1573L},
    {5.0L, 1.64485L, 0.125661L},
    {2.5L, 1.95996L, 0.0627062L},
    {1.25L, 2.24139L, 0.0313378L},
    {1.0L, 2.32634L, 0.0250691L},
    {0.5L, 2.57583L, 0.0125328L},
    {0.25L, 2.80706L, 0.00626642L},
    {0.125L, 3.02331L, 0.00313321L},
    {0.1L, 3.09024L, 0.0025068L},
    {0.05L, 3.29048L, 0.00125283L},
    {0.025L, 3.48082L, 0.000626414L},
    {0.0125L, 3.66243L, 0.000313776L},
    {0.01L, 3.71947L, 0.000250111L},
    {0.005L, 3.8906L, 0.000125056L},
    {0.0025L, 4.05591L, 6.25278e-05L},
    {0.00125L, 4.21889L, 3.18323e-05L},
    {0.001L, 4.26546L, 2.50111e-05L},
};

// The level constants as stored 6-byte reals.
struct Tabellen {
  std::array<rt::Real6, AnzahlStufen> stufe;
  std::array<rt::Real6, AnzahlStufen> zEinseitig;
  std::array<rt::Real6, AnzahlStufen> zFWert;
  Tabellen() {
    for (int k = 0; k < AnzahlStufen; ++k) {
      stufe[k] = rt::store(kStufen[k].prozent);
      zEinseitig[k] = rt::store(kStufen[k].zEinseitig);
      zFWert[k] = rt::store(kStufen[k].zFWert);
    }
  }
};

const Tabellen& tabellen() {
  static const Tabellen t;
  return t;
}

}  // namespace

const std::array<rt::Real6, AnzahlStufen>& Stufenliste() { return tabellen().stufe; }

bool RealGleich(rt::Real6 A, rt::Real6 B) { return std::fabs(A.ext() - B.ext()) < 1e-7L; }

rt::Real6 AlphaZuZ(rt::Real6 Alpha) {
  const Tabellen& t = tabellen();
  rt::Real6 z;  // 0 for a value that is no level
  for (int k = 0; k < AnzahlStufen; ++k)
    if (RealGleich(Alpha, t.stufe[k])) z = t.zEinseitig[k];
  return z;
}

rt::Real6 AlphaPruefen(double Alpha) {
  const Tabellen& t = tabellen();
  rt::Real6 ergebnis = rt::store(-1.0L);
  for (int k = 0; k < AnzahlStufen; ++k)
    if (RealGleich(rt::store(Alpha), t.stufe[k])) ergebnis = t.stufe[k];
  return ergebnis;
}

rt::Real6 FWertZuAlpha(rt::Real6 Alpha, std::int16_t N) {
  const Tabellen& t = tabellen();
  long double z = 0.0L;  // no level: t becomes 0 and the division below fails
  for (int k = 0; k < AnzahlStufen; ++k)
    if (RealGleich(Alpha, t.stufe[k])) z = t.zFWert[k].ext();
  const long double nu = N - 2;
  // Cornish-Fisher expansion of the t quantile, in the order the values were
  // always computed in.
  const long double a = rt::div(1.0L, 4.0L * nu);
  const long double b = (z * z + 1.0L) * a + 1.0L;
  const long double c = rt::div(1.0L, (96.0L * nu) * nu);
  const long double d = ((5.0L * z) * z * z) * z + 3.0L;
  const long double e = (16.0L * z) * z;
  const long double tq = ((e + d) * c + b) * z;
  const long double inv = rt::div(1.0L, tq);
  return rt::store(inv * inv);
}

TNormVert::TNormVert(rt::Real6 Z) {
  long double z = Z.ext();
  if (z > 3.0L)
    z = 3.0L;
  else if (z < -3.0L)
    z = -3.0L;
  Negativ = z < 0.0L;
  Betrag = rt::store(Negativ ? -z : z);
  TermIndex = 0;
  Vorzeichen = rt::store(1.0L);
  Potenz = Betrag;
  Zweierpotenz = rt::store(1.0L);
  Fakultaet = rt::store(1.0L);
  Reihensumme = rt::Real6{};
}

rt::Real6 TNormVert::NaechsterTerm() {
  const int n = TermIndex;
  const rt::Real6 term = rt::store(
      rt::div(Vorzeichen.ext() * Potenz.ext(), Zweierpotenz.ext() * Fakultaet.ext() * (2 * n + 1)));
  TermIndex = std::int16_t(n + 1);
  Vorzeichen = rt::store(-Vorzeichen.ext());
  Potenz = rt::store(Potenz.ext() * Betrag.ext() * Betrag.ext());
  Zweierpotenz = rt::store(2.0L * Zweierpotenz.ext());
  Fakultaet = rt::store(Fakultaet.ext() * (n + 1));
  return term;
}

rt::Real6 TNormVert::Wert() {
  rt::Real6 term = NaechsterTerm();
  while (std::fabs(term.ext()) > 1e-4L) {
    Reihensumme = rt::store(Reihensumme.ext() + term.ext());
    term = NaechsterTerm();
  }
  const long double faktor = 1.0L / std::sqrt(6.283185307179586L);
  rt::Real6 v = rt::store(Reihensumme.ext() * faktor + 0.5L);
  if (Negativ) v = rt::store(1.0L - v.ext());
  return v;
}

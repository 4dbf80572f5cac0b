// The twenty significance levels (per cent) and the routines that turn a
// level into the numbers the tests need. The tables are used as they stand:
// they are not recomputed from the normal distribution.
#pragma once

#include <array>
#include <cstdint>

#include "platform/rt/Real6.h"

inline constexpr int AnzahlStufen = 20;

// 25, 12.5, 10, 6.25, 5, 2.5, 1.25, 1, 0.5, 0.25, 0.125, 0.1, 0.05, 0.025,
// 0.0125, 0.01, 0.005, 0.0025, 0.00125, 0.001, each the nearest 6-byte real.
const std::array<rt::Real6, AnzahlStufen>& Stufenliste();

// |A - B| < 1e-7, in extended precision.
bool RealGleich(rt::Real6 A, rt::Real6 B);
// One-sided normal critical value of the level; 0 for a value that is no level.
rt::Real6 AlphaZuZ(rt::Real6 Alpha);
// The stored level when Alpha (a field value) is within 1e-7 of one, else -1.
rt::Real6 AlphaPruefen(double Alpha);
// F value of the level for N anchors. N = 2, or an Alpha that is no level,
// raises rt::DivByZeroError.
rt::Real6 FWertZuAlpha(rt::Real6 Alpha, std::int16_t N);

// Standard normal distribution function of one value by its series; the
// argument is clamped to [-3, 3].
class TNormVert {
 public:
  explicit TNormVert(rt::Real6 Z);  // Init
  rt::Real6 NaechsterTerm();
  rt::Real6 Wert();

  rt::Real6 Betrag;
  bool Negativ = false;
  std::int16_t TermIndex = 0;
  rt::Real6 Vorzeichen;
  rt::Real6 Potenz;
  rt::Real6 Zweierpotenz;
  rt::Real6 Fakultaet;
  rt::Real6 Reihensumme;
};

// Z standardisation, product matrix and normal distribution of a matrix.
// Each row is copied out once before its loops: the values and every rounding
// step stay those of element-wise access, without two list lookups per read.
#include "core/Matrixstatistik.h"

#include <vector>

#include "core/Matrix.h"
#include "core/Signifikanz.h"
#include "platform/rt/Arith.h"

namespace {

std::vector<long double> zeileVon(const TMatrix& M, std::int16_t i) {
  std::vector<long double> z(std::size_t(std::max<int>(M.Spaltenzahl, 0)));
  for (std::int16_t j = 0; j < M.Spaltenzahl; ++j) z[std::size_t(j)] = M.Wert(i, j).ext();
  return z;
}

}  // namespace

void ZStandardisieren(const TMatrix& Q, TMatrix& Z) {
  const int n = Q.Spaltenzahl;
  for (std::int16_t i = 0; i < Q.Zeilenzahl; ++i) {
    const std::vector<long double> zeile = zeileVon(Q, i);
    rt::Real6 summe;
    for (const long double x : zeile) summe = rt::store(summe.ext() + x);
    const rt::Real6 mittel = rt::store(rt::div(summe.ext(), n));
    rt::Real6 quadrate;
    for (const long double x : zeile) {
      const long double d = mittel.ext() - x;
      quadrate = rt::store(quadrate.ext() + d * d);
    }
    const rt::Real6 streuung = rt::store(rt::sqrt(rt::div(quadrate.ext(), n)));
    // The whole row is computed before it is written, so a failing row leaves
    // the target's row as it was.
    std::vector<rt::Real6> ergebnis(zeile.size());
    for (std::size_t j = 0; j < zeile.size(); ++j)
      ergebnis[j] = rt::store(rt::div(zeile[j] - mittel.ext(), streuung.ext()));
    for (std::int16_t j = 0; j < Q.Spaltenzahl; ++j) Z.SetWert(i, j, ergebnis[std::size_t(j)]);
  }
}

void Produktmatrix(const TMatrix& M, TMatrix& Z) {
  std::vector<std::vector<long double>> zeilen;
  zeilen.reserve(std::size_t(std::max<int>(M.Zeilenzahl, 0)));
  for (std::int16_t i = 0; i < M.Zeilenzahl; ++i) zeilen.push_back(zeileVon(M, i));
  const long double n = M.Spaltenzahl;
  for (std::int16_t i = 0; i < M.Zeilenzahl; ++i) {
    const auto& a = zeilen[std::size_t(i)];
    for (std::int16_t j = 0; j < M.Zeilenzahl; ++j) {
      const auto& b = zeilen[std::size_t(j)];
      rt::Real6 summe;
      for (std::size_t k = 0; k < a.size(); ++k) summe = rt::store(summe.ext() + a[k] * b[k]);
      Z.SetWert(i, j, rt::store(rt::div(summe.ext(), n)));
    }
  }
}

void NormalverteilungMatrix(const TMatrix& M, TMatrix& Z) {
  for (std::int16_t i = 0; i < M.Zeilenzahl; ++i)
    for (std::int16_t j = 0; j < M.Spaltenzahl; ++j) {
      TNormVert phi(M.Wert(i, j));
      Z.SetWert(i, j, phi.Wert());
    }
}

// Z standardisation, product matrix and normal distribution of a matrix.
// Each row is copied out once before its loops, and the running sums round
// with runden6: the values and every rounding step stay those of element-wise
// access with rt::store, at a fraction of the cost.
#include "core/Matrixstatistik.h"

#include <vector>

#include "core/Matrix.h"
#include "core/Runden.h"
#include "core/Signifikanz.h"
#include "platform/rt/Arith.h"
#include "platform/rt/Errors.h"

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
    long double summe = 0;
    for (const long double x : zeile) summe = runden6(summe + x);
    const rt::Real6 mittel = rt::store(rt::div(summe, n));
    long double quadrate = 0;
    for (const long double x : zeile) {
      const long double d = mittel.ext() - x;
      quadrate = runden6(quadrate + d * d);
    }
    const rt::Real6 streuung = rt::store(rt::sqrt(rt::div(quadrate, n)));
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
  const std::size_t spalten = std::size_t(std::max<int>(M.Spaltenzahl, 0));
  // Four sums run side by side, each in its own column order, so the
  // roundings of one do not wait for those of another. Results are written
  // in the order (i, j) of the plain double loop.
  constexpr int kBlock = 4;
  for (std::int16_t i = 0; i < M.Zeilenzahl; ++i) {
    const long double* a = zeilen[std::size_t(i)].data();
    for (int j0 = 0; j0 < M.Zeilenzahl; j0 += kBlock) {
      const int anzahl = std::min(kBlock, M.Zeilenzahl - j0);
      const long double* b[kBlock];
      for (int t = 0; t < kBlock; ++t)
        b[t] = zeilen[std::size_t(j0 + std::min(t, anzahl - 1))].data();
      long double s[kBlock] = {};
      try {
        for (std::size_t k = 0; k < spalten; ++k)
          for (int t = 0; t < kBlock; ++t) s[t] = runden6(s[t] + a[k] * b[t][k]);
      } catch (const rt::OverflowError&) {
        // One of the sums overflowed: do the block pair by pair, so the pairs
        // before the failing one are written, as by the plain loop.
        for (int t = 0; t < anzahl; ++t) {
          long double summe = 0;
          for (std::size_t k = 0; k < spalten; ++k) summe = runden6(summe + a[k] * b[t][k]);
          Z.SetWert(i, std::int16_t(j0 + t), rt::store(rt::div(summe, n)));
        }
      }
      for (int t = 0; t < anzahl; ++t)
        Z.SetWert(i, std::int16_t(j0 + t), rt::store(rt::div(s[t], n)));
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

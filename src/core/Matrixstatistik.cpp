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

// A row's values; each is a stored 6-byte real, so a double holds it exactly.
std::vector<double> zeileVon(const TMatrix& M, std::int16_t i) {
  std::vector<double> z(std::size_t(std::max<int>(M.Spaltenzahl, 0)));
  for (std::int16_t j = 0; j < M.Spaltenzahl; ++j) z[std::size_t(j)] = M.Wert(i, j).value();
  return z;
}

// The product sum of two rows, in column order, rounded after every addition.
long double produktsumme(const double* a, const double* b, std::size_t spalten) {
  long double summe = 0;
  for (std::size_t k = 0; k < spalten; ++k)
    summe = runden6(summe + static_cast<long double>(a[k]) * b[k]);
  return summe;
}

}  // namespace

void ZStandardisieren(const TMatrix& Q, TMatrix& Z) {
  const int n = Q.Spaltenzahl;
  for (std::int16_t i = 0; i < Q.Zeilenzahl; ++i) {
    const std::vector<double> zeile = zeileVon(Q, i);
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
  const int m = std::max<int>(M.Zeilenzahl, 0);
  std::vector<std::vector<double>> zeilen;
  zeilen.reserve(std::size_t(m));
  for (std::int16_t i = 0; i < m; ++i) zeilen.push_back(zeileVon(M, i));
  const long double n = M.Spaltenzahl;
  const std::size_t spalten = std::size_t(std::max<int>(M.Spaltenzahl, 0));
  // The sums of (i, j) and (j, i) are the same products in the same order, so
  // only j >= i is computed. Four sums run side by side, so the roundings of
  // one do not wait for those of another.
  constexpr int kBlock = 4;
  std::vector<rt::Real6> r(std::size_t(m) * std::size_t(m));
  try {
    for (int i = 0; i < m; ++i) {
      const double* a = zeilen[std::size_t(i)].data();
      for (int j0 = i; j0 < m; j0 += kBlock) {
        const int anzahl = std::min(kBlock, m - j0);
        const double* b[kBlock];
        for (int t = 0; t < kBlock; ++t)
          b[t] = zeilen[std::size_t(j0 + std::min(t, anzahl - 1))].data();
        long double s[kBlock] = {};
        for (std::size_t k = 0; k < spalten; ++k) {
          const long double x = a[k];
          for (int t = 0; t < kBlock; ++t) s[t] = runden6(s[t] + x * b[t][k]);
        }
        for (int t = 0; t < anzahl; ++t) {
          const rt::Real6 v = rt::store(rt::div(s[t], n));
          r[std::size_t(i) * std::size_t(m) + std::size_t(j0 + t)] = v;
          r[std::size_t(j0 + t) * std::size_t(m) + std::size_t(i)] = v;
        }
      }
    }
  } catch (const rt::Error&) {
    // A sum failed: go pair by pair in (i, j) order, so the pairs before the
    // failing one are written and its error is raised, as by the plain loop.
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j) {
        const long double summe =
            produktsumme(zeilen[std::size_t(i)].data(), zeilen[std::size_t(j)].data(), spalten);
        Z.SetWert(std::int16_t(i), std::int16_t(j), rt::store(rt::div(summe, n)));
      }
    return;
  }
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j)
      Z.SetWert(std::int16_t(i), std::int16_t(j), r[std::size_t(i) * std::size_t(m) + std::size_t(j)]);
}

void NormalverteilungMatrix(const TMatrix& M, TMatrix& Z) {
  for (std::int16_t i = 0; i < M.Zeilenzahl; ++i)
    for (std::int16_t j = 0; j < M.Spaltenzahl; ++j) {
      TNormVert phi(M.Wert(i, j));
      Z.SetWert(i, j, phi.Wert());
    }
}

// Factor rotation toward cluster means: see Faktorrotation.h.
#include "core/Faktorrotation.h"

#include <algorithm>
#include <cmath>

#include "core/Clustertabelle.h"
#include "core/KritWerte.h"
#include "platform/rt/Arith.h"

using rt::Real6;
using rt::store;

namespace {
// Kinds, anchor and node numbers are whole numbers; lrint rounds like
// rt::Round (halves to even) without its range check, which cannot fire here.
int ganz(const Real6& x) { return static_cast<int>(std::lrint(x.value())); }
}  // namespace

void ClusterFaktorRotation(RealFeld& T, std::int16_t K, std::int16_t nf, std::int16_t n) {
  // Without a closed cluster there are no means to turn toward.
  if (K < 1) return;
  const int paarZeilen = std::max(1, K * (nf - 1));
  const int paarSpalten = std::max(2, nf + 1);
  RealFeld PaarFehler(paarZeilen, paarSpalten);
  RealFeld PaarErledigt(paarZeilen, paarSpalten);
  for (int c = 1; c <= K; ++c) {
    for (int j = 1; j <= nf - 1; ++j) {
      const int z = (c - 1) * (nf - 1) + j;
      PaarFehler(z, 1) = PaarErledigt(z, 1) = store(c);
      PaarFehler(z, 2) = PaarErledigt(z, 2) = store(j);
    }
  }
  Real6 P = store(((nf - 1) * nf) / 2.0L);
  RealVektor x(n);
  // A turn changes only the columns of its two factors. Means, spreads and
  // standard errors of the other columns come out as in the pass before, so
  // they are kept (the marker rows and Fehler) instead of recomputed: the
  // same values, for a fraction of the work when many factors are kept.
  RealFeld Fehler(paarZeilen, paarSpalten);  // step 3's values before the marks
  bool allesNeu = true;
  int gedrehtJ = 0, gedrehtL = 0;
  auto neu = [&](int f) { return allesNeu || f == gedrehtJ || f == gedrehtL; };

  do {
    // 1. Means and spreads of every closed cluster.
    int r = 1;
    for (int c = 1; c <= K; ++c) {
      int m = 0;
      while (T.ext(r + m, 1) > 0) ++m;
      for (int f = 1; f <= nf; ++f) {
        if (!neu(f)) continue;
        for (int t = 1; t <= m; ++t) x[t] = T(r + t - 1, f + 2);
        MittelUndVarianz(static_cast<std::int16_t>(m), x, T(r + m, f + 2), T(r + m + 1, f + 2));
      }
      r += m + 2;
    }
    if (nf < 2) return;

    // 3. Standard errors of the mean differences.
    r = 1;
    int p = 0;
    for (int c = 1; c <= K; ++c) {
      while (ganz(T(r, 1)) != kStreuungszeile) ++r;
      do ++p;
      while (ganz(PaarFehler(p, 1)) != c);
      for (int j = 1; j <= nf - 1; ++j) {
        for (int l = j + 1; l <= nf; ++l) {
          if (neu(j) || neu(l)) {
            long double b = T.ext(r, j + 2);
            long double a = T.ext(r, l + 2);
            if (a + b < 0) a = b = 0;
            Fehler(p + j - 1, l + 1) = SichereWurzel(store(a + b));
          }
          PaarFehler(p + j - 1, l + 1) = Fehler(p + j - 1, l + 1);
        }
      }
      ++r;
    }

    // 4. Pairs already turned carry a mark of 1.
    for (int z = 1; z <= K * (nf - 1); ++z)
      for (int s = 3; s <= nf + 1; ++s)
        PaarFehler(z, s) = store(PaarFehler.ext(z, s) + PaarErledigt.ext(z, s));

    // 5. The smallest standard error; the first of equal values wins.
    Real6 bester = store(2.0L);
    int C = 0, J = 0, L = 0;
    for (int c = 1; c <= K; ++c)
      for (int j = 1; j <= nf - 1; ++j)
        for (int l = j + 1; l <= nf; ++l) {
          const Real6 v = PaarFehler((c - 1) * (nf - 1) + j, l + 1);
          if (v.ext() < bester.ext()) {
            bester = v;
            C = c;
            J = j;
            L = l;
          }
        }
    // Only a table whose loadings break the communality limit leaves no
    // choice; nothing can be turned then.
    if (C == 0) return;

    // 6. Mean loadings of cluster C.
    int zm = 1;
    while (ganz(T(zm, 1)) != C) ++zm;
    while (ganz(T(zm, 1)) != kMittelzeile) ++zm;
    const Real6 a = T(zm, J + 2);
    const Real6 b = T(zm, L + 2);

    // 7./8. Turn every used row.
    const long double qs = a.ext() * a.ext() + b.ext() * b.ext();
    if (!(qs > 0)) return;
    const Real6 s = SichereWurzel(store(qs));
    for (int z = 1; !(ganz(T(z, 1)) == 0 && ganz(T(z, 2)) == 0); ++z) {
      const long double xv = T.ext(z, J + 2);
      const long double yv = T.ext(z, L + 2);
      T(z, J + 2) = store(rt::div(a.ext() * xv + b.ext() * yv, s.ext()));
      T(z, L + 2) = store(rt::div(a.ext() * yv - b.ext() * xv, s.ext()));
    }

    allesNeu = false;
    gedrehtJ = J;
    gedrehtL = L;

    // 9./10. Mark the pair in every cluster's row.
    for (int c = 1; c <= K; ++c) PaarErledigt((c - 1) * (nf - 1) + J, L + 1) = store(1.0L);
    P = store(P.ext() - 1);
  } while (P.ext() > 0);
}

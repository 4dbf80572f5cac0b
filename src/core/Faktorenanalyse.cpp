// Principal-axis factor analysis: see Faktorenanalyse.h.
#include "core/Faktorenanalyse.h"

#include <cmath>

#include "core/KritWerte.h"
#include "platform/rt/Arith.h"

using rt::Real6;
using rt::store;

namespace {

constexpr long double kToleranz = 1e-11L;    // Householder: row already reduced
constexpr long double kKonvergenz = 1e-13L;  // QL: shifted diagonal element is 0
constexpr long double kKommunalitaetsGrenze = 1.03L;

Real6 Wurzel(Real6 x) { return SichereWurzel(x); }

// Householder reduction with accumulated transformations (tred2).
void Tridiagonalisieren(int n, RealFeld& A, RealVektor& d, RealVektor& e) {
  if (n >= 2) {
    for (int i = n; i >= 2; --i) {
      int l = i - 2;
      Real6 f = A(i, i - 1);
      Real6 g;
      for (int k = 1; k <= l; ++k) g = store(g.ext() + A.ext(i, k) * A.ext(i, k));
      Real6 h = store(g.ext() + f.ext() * f.ext());
      if (g.ext() <= kToleranz) {
        e[i] = f;
        h = Real6();
      } else {
        l = l + 1;
        e[i] = f.ext() >= 0 ? store(-Wurzel(h).ext()) : Wurzel(h);
        g = e[i];
        h = store(h.ext() - f.ext() * g.ext());
        A(i, i - 1) = store(f.ext() - g.ext());
        f = Real6();
        for (int j = 1; j <= l; ++j) {
          A(j, i) = store(rt::div(A.ext(i, j), h.ext()));
          g = Real6();
          for (int k = 1; k <= j; ++k) g = store(g.ext() + A.ext(i, k) * A.ext(j, k));
          for (int k = j + 1; k <= l; ++k) g = store(g.ext() + A.ext(i, k) * A.ext(k, j));
          e[j] = store(rt::div(g.ext(), h.ext()));
          f = store(f.ext() + A.ext(j, i) * g.ext());
        }
        const Real6 hh = store(rt::div(f.ext(), h.ext() + h.ext()));
        for (int j = 1; j <= l; ++j) {
          f = A(i, j);
          e[j] = store(e.ext(j) - f.ext() * hh.ext());
          g = e[j];
          for (int k = 1; k <= j; ++k)
            A(j, k) = store(A.ext(j, k) - e.ext(k) * f.ext() - A.ext(i, k) * g.ext());
        }
      }
      d[i] = h;
    }
  }
  e[1] = Real6();
  for (int i = 1; i <= n; ++i) {
    if (d.ext(i) != 0 && i != 1) {
      for (int j = 1; j <= i - 1; ++j) {
        Real6 g;
        for (int k = 1; k <= i - 1; ++k) g = store(g.ext() + A.ext(i, k) * A.ext(k, j));
        for (int k = 1; k <= i - 1; ++k) A(k, j) = store(A.ext(k, j) - A.ext(k, i) * g.ext());
      }
    }
    d[i] = A(i, i);
    A(i, i) = store(1);
    for (int j = 1; j <= i - 1; ++j) {
      A(j, i) = Real6();
      A(i, j) = Real6();
    }
  }
}

// QL transformation with an explicit shift: every sweep runs from n - 1 down
// to l, and convergence is judged by the shifted d[l]. Returns false when an
// eigenvalue needs more than maxWiederholungen sweeps.
bool QLIteration(int n, RealFeld& A, RealVektor& d, RealVektor& e, int maxWiederholungen) {
  for (int i = 2; i <= n; ++i) e[i - 1] = e[i];
  Real6 f;
  e[n] = Real6();
  for (int l = 1; l <= n; ++l) {
    int wiederholungen = 0;
    for (;;) {
      if (++wiederholungen > maxWiederholungen) return false;
      f = store(f.ext() + d.ext(l));
      for (int i = l + 1; i <= n; ++i) d[i] = store(d.ext(i) - d.ext(l));
      d[l] = Real6();
      Real6 p = d[n];
      Real6 c = store(1);
      Real6 s;
      for (int i = n - 1; i >= l; --i) {
        const Real6 g = store(c.ext() * e.ext(i));
        Real6 h = store(c.ext() * p.ext());
        Real6 r;
        if (std::fabs(p.ext()) < std::fabs(e.ext(i))) {
          c = store(rt::div(p.ext(), e.ext(i)));
          r = Wurzel(store(c.ext() * c.ext() + 1));
          e[i + 1] = store(s.ext() * e.ext(i) * r.ext());
          s = store(rt::div(1, r.ext()));
          c = store(rt::div(c.ext(), r.ext()));
        } else {
          c = store(rt::div(e.ext(i), p.ext()));
          r = Wurzel(store(c.ext() * c.ext() + 1));
          e[i + 1] = store(s.ext() * p.ext() * r.ext());
          s = store(rt::div(c.ext(), r.ext()));
          c = store(rt::div(1, r.ext()));
        }
        p = store(c.ext() * d.ext(i) - s.ext() * g.ext());
        d[i + 1] = store(h.ext() + s.ext() * (c.ext() * g.ext() + s.ext() * d.ext(i)));
        for (int k = 1; k <= n; ++k) {
          h = A(k, i + 1);
          A(k, i + 1) = store(s.ext() * A.ext(k, i) + c.ext() * h.ext());
          A(k, i) = store(c.ext() * A.ext(k, i) - s.ext() * h.ext());
        }
      }
      e[l] = store(s.ext() * p.ext());
      d[l] = store(c.ext() * p.ext());
      if (std::fabs(d.ext(l)) <= kKonvergenz) break;
    }
    d[l] = store(d.ext(l) + f.ext());
  }
  return true;
}

// Sort by falling eigenvalue; of equal values the earlier keeps its place.
void Sortieren(int n, RealFeld& A, RealVektor& d) {
  for (int i = 1; i <= n; ++i) {
    int k = i;
    Real6 p = d[i];
    for (int j = i + 1; j <= n; ++j) {
      if (d.ext(j) > p.ext()) {
        k = j;
        p = d[j];
      }
    }
    if (k != i) {
      d[k] = d[i];
      d[i] = p;
      for (int z = 1; z <= n; ++z) {
        const Real6 t = A(z, i);
        A(z, i) = A(z, k);
        A(z, k) = t;
      }
    }
  }
}

}  // namespace

void DiagonaleMaxKorrelation(int n, RealFeld& A) {
  for (int i = 1; i <= n; ++i) {
    Real6 m;
    for (int j = 1; j <= n; ++j) {
      if (j != i && std::fabs(A.ext(i, j)) > m.ext()) m = store(std::fabs(A.ext(i, j)));
    }
    A(i, i) = m;
  }
}

void FaktorenExtrahieren(int n, Real6 ckrit, const RealVektor& d, const RealFeld& A,
                         Real6& mittel, RealFeld& L, int& nf) {
  int k = 0;
  do {
    ++k;
    Real6 summe;
    if (d.ext(k) > 0) {
      const Real6 w = Wurzel(d[k]);
      for (int i = 1; i <= n; ++i) {
        L(i, k) = store(-A.ext(i, k) * w.ext());
        summe = store(summe.ext() + std::fabs(L.ext(i, k)));
      }
    }
    mittel = store(rt::div(summe.ext(), n));
    // Factor n + 1 has eigenvalue 0 and ends the loop for any ckrit > 0; the
    // index bound only matters for a ckrit of 0.
  } while (mittel.ext() >= ckrit.ext() && k <= n);
  nf = d.ext(k) < 0 ? k - 1 : k;
}

bool Faktorenanalyse(int n, Real6 ckrit, RealFeld& A, RealVektor& d, RealVektor& e,
                     RealFeld& L, int& nf, RealVektor& h2, int maxWiederholungen) {
  Tridiagonalisieren(n, A, d, e);
  if (!QLIteration(n, A, d, e, maxWiederholungen)) return false;
  Sortieren(n, A, d);
  Real6 mittel;
  FaktorenExtrahieren(n, ckrit, d, A, mittel, L, nf);
  for (int i = 1; i <= n; ++i) {
    Real6 s;
    for (int k = 1; k <= nf; ++k) s = store(s.ext() + L.ext(i, k) * L.ext(i, k));
    h2[i] = s;
  }
  return true;
}

void KommunalitaetenEinsetzen(int n, RealFeld& R, const RealFeld& gesichertesR,
                              const RealVektor& h2) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) R(i, j) = gesichertesR(i, j);
  for (int i = 1; i <= n; ++i) {
    if (h2.ext(i) >= 1.0L)
      DiagonaleMaxKorrelation(n, R);
    else
      R(i, i) = h2[i];
  }
}

bool KommunalitaetZuGross(int n, const RealVektor& h2) {
  bool zuGross = false;
  for (int i = 1; i <= n; ++i)
    if (h2.ext(i) > kKommunalitaetsGrenze) zuGross = true;
  return zuGross;
}

bool FaktorenIterieren(int n, Real6 ckrit, RealFeld& R, RealFeld& gesichertesR, RealVektor& d,
                       RealVektor& e, RealFeld& L, RealVektor& h2, int& nf,
                       int maxWiederholungen) {
  DiagonaleMaxKorrelation(n, R);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) gesichertesR(i, j) = R(i, j);
  if (!Faktorenanalyse(n, ckrit, R, d, e, L, nf, h2, maxWiederholungen)) return false;
  // The analysis runs at least twice; the fifth repeat fails whatever its
  // communalities are.
  for (int durchgang = 2;; ++durchgang) {
    KommunalitaetenEinsetzen(n, R, gesichertesR, h2);
    if (!Faktorenanalyse(n, ckrit, R, d, e, L, nf, h2, maxWiederholungen)) return false;
    const bool zuGross = KommunalitaetZuGross(n, h2);
    if (durchgang > 5) return false;
    if (!zuGross) return true;
  }
}

// Principal-axis factor analysis: the worked 3 x 3 case pass by pass, the
// degenerate 2 x 2 eigen solution, the factor count, the communality rules of
// the iteration and the bound on the QL repetitions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Faktorenanalyse.h"
#include "platform/rt/Real6.h"

namespace {

using rt::store;

// A correlation matrix with 1 on the diagonal from its lower triangle, row by
// row: (2,1), (3,1), (3,2), (4,1), ...
RealFeld Korrelationen(int n, const std::vector<double>& unten) {
  RealFeld R(n, n);
  size_t t = 0;
  for (int i = 1; i <= n; ++i) {
    R(i, i) = store(1);
    for (int j = 1; j < i; ++j) R(i, j) = R(j, i) = store(unten.at(t++));
  }
  return R;
}

struct Loesung {
  explicit Loesung(int n) : L(n, n + 1), d(n + 1), e(n), h2(n) {}
  RealFeld L;
  RealVektor d, e, h2;
  int nf = 0;
};

const rt::Real6 kCkrit3 = store(std::pow(5.0L, -0.25L));  // n = 3, F = 4

TEST(Faktorenanalyse, DreiAnkerDurchgangFuerDurchgang) {
  RealFeld R = Korrelationen(3, {0.6, 0.3, 0.4});
  RealFeld gesichert(3, 3);
  DiagonaleMaxKorrelation(3, R);
  EXPECT_DOUBLE_EQ(R(1, 1).value(), store(0.6).value());
  EXPECT_DOUBLE_EQ(R(2, 2).value(), store(0.6).value());
  EXPECT_DOUBLE_EQ(R(3, 3).value(), store(0.4).value());
  gesichert = R;

  struct Durchgang {
    double d[3];
    int nf;
    double h2[3];
  };
  const Durchgang erwartet[] = {
      {{1.43704, 0.18547, -0.02251}, 2, {0.60764, 0.61283, 0.40204}},
      {{1.44586, 0.18908, -0.01244}, 2, {0.61184, 0.61990, 0.40321}},
  };
  Loesung s(3);
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p + 1);
    if (p > 0) KommunalitaetenEinsetzen(3, R, gesichert, s.h2);
    ASSERT_TRUE(Faktorenanalyse(3, kCkrit3, R, s.d, s.e, s.L, s.nf, s.h2));
    EXPECT_EQ(s.nf, erwartet[p].nf);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(s.d[i + 1].value(), erwartet[p].d[i], 5e-6);
      EXPECT_NEAR(s.h2[i + 1].value(), erwartet[p].h2[i], 5e-6);
    }
    EXPECT_FALSE(KommunalitaetZuGross(3, s.h2));
  }

  // The whole iteration ends after the second pass with the same solution,
  // signs of the loadings included.
  RealFeld R2 = Korrelationen(3, {0.6, 0.3, 0.4});
  Loesung t(3);
  ASSERT_TRUE(FaktorenIterieren(3, kCkrit3, R2, gesichert, t.d, t.e, t.L, t.h2, t.nf));
  EXPECT_EQ(t.nf, 2);
  const double f1[] = {0.74817, 0.78693, 0.51658};
  const double f2[] = {-0.22822, -0.02543, 0.36926};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(t.L(i, 1).value(), f1[i - 1], 5e-6);
    EXPECT_NEAR(t.L(i, 2).value(), f2[i - 1], 5e-6);
    EXPECT_DOUBLE_EQ(t.h2[i].value(), s.h2[i].value());
  }
}

TEST(Faktorenanalyse, GleicheDiagonaleZweiAnker) {
  // The first sweep gives c = 0 and d[1] = 0, which ends the iteration: both
  // eigenvalues stay 0.6 (not 1.2 and 0).
  RealFeld A(2, 2);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) A(i, j) = store(0.6);
  Loesung s(2);
  ASSERT_TRUE(Faktorenanalyse(2, store(0.1), A, s.d, s.e, s.L, s.nf, s.h2));
  EXPECT_EQ(s.d[1].value(), store(0.6).value());
  EXPECT_EQ(s.d[2].value(), store(0.6).value());
  EXPECT_EQ(A(1, 1).value(), 0.0);
  EXPECT_EQ(A(2, 1).value(), -1.0);
  EXPECT_EQ(A(1, 2).value(), 1.0);
  EXPECT_EQ(A(2, 2).value(), 0.0);
}

TEST(Faktorenanalyse, FaktorzahlAusEigenwerten) {
  // Eigenvectors: the unit vectors, so the loadings of factor k are
  // -sqrt(d[k]) on anchor k.
  struct Fall {
    const char* name;
    double d[4];  // d[1..3], d[4] counts as 0
    double ckrit;
    int nf;
  };
  const Fall faelle[] = {
      {"erster Faktor unter ckrit zaehlt", {0.81, 0.09, 0.01, 0}, 0.5, 1},
      {"erster darunter mit negativem Eigenwert", {0.81, 0.36, -0.04, 0}, 0.15, 2},
      {"Eigenwert 0 beendet und zaehlt", {0.81, 0.36, 0, 0}, 0.15, 3},
      {"alle erreichen ckrit: Faktor n + 1", {0.81, 0.36, 0.25, 0}, 0.1, 4},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    RealFeld A(3, 3);
    for (int i = 1; i <= 3; ++i) A(i, i) = store(1);
    RealVektor d(4);
    for (int k = 1; k <= 4; ++k) d[k] = store(f.d[k - 1]);
    RealFeld L(3, 4);
    rt::Real6 mittel;
    int nf = -1;
    FaktorenExtrahieren(3, store(f.ckrit), d, A, mittel, L, nf);
    EXPECT_EQ(nf, f.nf);
    EXPECT_NEAR(L(1, 1).value(), -0.9, 1e-11);
  }
}

TEST(Faktorenanalyse, KommunalitaetenAufDerDiagonale) {
  // Saved R with row maxima 0.6, 0.6, 0.4 on its diagonal. A communality of 1
  // or more sets the row maxima of the whole matrix again, so every anchor up
  // to the last such one gets its row maximum.
  RealFeld gesichert = Korrelationen(3, {0.6, 0.3, 0.4});
  DiagonaleMaxKorrelation(3, gesichert);
  struct Fall {
    double h2[3];
    double diagonale[3];
  };
  const Fall faelle[] = {
      {{0.5, 0.55, 0.7}, {0.5, 0.55, 0.7}},
      {{0.5, 1.0, 0.7}, {0.6, 0.6, 0.7}},
      {{1.2, 0.55, 0.7}, {0.6, 0.55, 0.7}},
      {{0.5, 0.55, 1.0}, {0.6, 0.6, 0.4}},
      {{0.9999, 0.55, 0.7}, {0.9999, 0.55, 0.7}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.h2[0] + 10 * f.h2[1] + 100 * f.h2[2]);
    RealVektor h2(3);
    for (int i = 1; i <= 3; ++i) h2[i] = store(f.h2[i - 1]);
    RealFeld R(3, 3);
    R(1, 2) = store(0.123);  // overwritten by the saved R
    KommunalitaetenEinsetzen(3, R, gesichert, h2);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(R(i, i).value(), store(f.diagonale[i - 1]).value());
    EXPECT_EQ(R(1, 2).value(), store(0.6).value());
    EXPECT_EQ(R(3, 2).value(), store(0.4).value());
  }
}

TEST(Faktorenanalyse, GrenzeDerKommunalitaet) {
  struct Fall {
    double h2;
    bool zuGross;
  };
  // 1.03 itself cannot be stored: its nearest 6-byte value lies above the
  // extended 1.03 and sets the flag.
  const Fall faelle[] = {{1.0299, false}, {1.0301, true}, {1.03, true}, {1.0, false}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.h2);
    RealVektor h2(3);
    h2[1] = store(0.5);
    h2[2] = store(f.h2);
    h2[3] = store(0.2);
    EXPECT_EQ(KommunalitaetZuGross(3, h2), f.zuGross);
  }
}

TEST(Faktorenanalyse, IterationEndetSpaetestensBeimFuenftenWiederholen) {
  // Correlations found by search: `gelingt` in repeat `wiederholung`
  // (pass wiederholung + 1) no communality exceeds 1.03 for the first time.
  struct Fall {
    int n;
    std::vector<double> unten;
    int erfolgImDurchgang;
    bool gelingt;
  };
  const Fall faelle[] = {
      {3, {0.6, 0.3, 0.4}, 2, true},
      {3, {-0.35, 0.80, 0.61}, 3, true},
      {4, {0.68, -0.42, -0.75, 0.02, 0.14, 0.78}, 3, true},
      // The fifth repeat leaves every communality at most 1.03 and fails all the same.
      {3, {-0.95, -0.44, -0.09}, 6, false},
      {4, {-0.53, -0.88, 0.31, -0.41, -0.33, -0.26}, 6, false},
  };
  const rt::Real6 ckrit = store(0.5);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.unten[0]);
    // Pass by pass by hand.
    RealFeld R = Korrelationen(f.n, f.unten);
    DiagonaleMaxKorrelation(f.n, R);
    const RealFeld gesichert = R;
    Loesung s(f.n);
    ASSERT_TRUE(Faktorenanalyse(f.n, ckrit, R, s.d, s.e, s.L, s.nf, s.h2));
    int ersterOhne = 0;
    for (int p = 2; p <= 6 && ersterOhne == 0; ++p) {
      KommunalitaetenEinsetzen(f.n, R, gesichert, s.h2);
      ASSERT_TRUE(Faktorenanalyse(f.n, ckrit, R, s.d, s.e, s.L, s.nf, s.h2));
      if (!KommunalitaetZuGross(f.n, s.h2)) ersterOhne = p;
    }
    EXPECT_EQ(ersterOhne, f.erfolgImDurchgang);

    RealFeld R2 = Korrelationen(f.n, f.unten);
    RealFeld g2(f.n, f.n);
    Loesung t(f.n);
    EXPECT_EQ(FaktorenIterieren(f.n, ckrit, R2, g2, t.d, t.e, t.L, t.h2, t.nf), f.gelingt);
    for (int i = 1; i <= f.n; ++i) EXPECT_EQ(t.h2[i].value(), s.h2[i].value());
  }
}

TEST(Faktorenanalyse, SchrankeDerQLWiederholungen) {
  // The 3 x 3 case needs a few repetitions per eigenvalue; a bound below that
  // is a failed analysis, not a hang.
  struct Fall {
    int schranke;
    bool gelingt;
  };
  for (const Fall f : {Fall{1, false}, Fall{2, false}, Fall{kMaxQLWiederholungen, true}}) {
    SCOPED_TRACE(f.schranke);
    RealFeld R = Korrelationen(3, {0.6, 0.3, 0.4});
    RealFeld g(3, 3);
    Loesung s(3);
    EXPECT_EQ(FaktorenIterieren(3, kCkrit3, R, g, s.d, s.e, s.L, s.h2, s.nf, f.schranke),
              f.gelingt);
  }
}

TEST(Faktorenanalyse, VielAnkerKonvergierenWeitUnterDerSchranke) {
  // 50 anchors from a two-factor structure: every eigenvalue converges
  // within 20 repetitions.
  const int n = 50;
  RealFeld R(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      const long double a = std::sin(i * 0.7L), b = std::cos(j * 0.3L + i * 0.01L);
      const long double c = std::sin(j * 0.7L), e = std::cos(i * 0.3L + j * 0.01L);
      R(i, j) = store(i == j ? 1.0L : 0.45L * a * c + 0.35L * b * e);
    }
  RealFeld g(n, n);
  Loesung s(n);
  EXPECT_TRUE(Faktorenanalyse(n, store(0.2), R, s.d, s.e, s.L, s.nf, s.h2, 20));
  for (int k = 1; k < n; ++k) EXPECT_GE(s.d[k].value(), s.d[k + 1].value());
}

}  // namespace

// The clustering of data sets: passes of reciprocal nearest neighbours, the
// reordering for drawing and the cut at a threshold.
#include "core/Dendrogramm.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/Cluster.h"
#include "core/Matrix.h"
#include "platform/rt/Errors.h"
#include "platform/rt/TextWriter.h"

namespace {

using rt::Real6;

Real6 R(long double x) { return rt::store(x); }

struct Abstand {
  int i, j;
  long double d;
};

// A symmetric distance matrix with zero diagonal; pairs not listed get Rest.
std::unique_ptr<TMatrix> Distanzen(int n, std::vector<Abstand> paare, long double Rest = 0.9L) {
  auto M = std::make_unique<TMatrix>(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) M->SetWert(i, j, R(i == j ? 0 : Rest));
  for (const Abstand& p : paare) {
    M->SetWert(p.i, p.j, R(p.d));
    M->SetWert(p.j, p.i, R(p.d));
  }
  return M;
}

struct Knoten {
  int A, B;
  long double D;
};

void ErwarteEbene(const TPaare& E, const std::vector<Knoten>& soll, const char* was) {
  ASSERT_EQ(E.Count(), static_cast<int>(soll.size())) << was;
  for (int i = 0; i < E.Count(); ++i) {
    std::int16_t A = 0, B = 0;
    E.Kinder(i, A, B);
    EXPECT_EQ(A, soll[i].A) << was << " node " << i;
    EXPECT_EQ(B, soll[i].B) << was << " node " << i;
    EXPECT_NEAR(E.Distanz(i).value(), static_cast<double>(soll[i].D), 1e-10) << was << " node " << i;
    EXPECT_EQ(E.Zeile(i), 0) << was << " node " << i;
  }
}

std::vector<std::vector<int>> Cluster(const TCluster& P) {
  std::vector<std::vector<int>> c;
  for (int i = 0; i < P.Anzahl(); ++i) {
    c.emplace_back();
    for (int j = 0; j < P.Groesse(i); ++j) c.back().push_back(P.Element(i, j));
  }
  return c;
}

using Partition = std::vector<std::vector<int>>;

// d(0,1) = 0.2, d(0,2) = 0.5, d(1,2) = 0.6.
std::unique_ptr<TMatrix> DreiDatensaetze() {
  return Distanzen(3, {{0, 1, 0.2L}, {0, 2, 0.5L}, {1, 2, 0.6L}});
}

TEST(ClusterRunde, FirstPassOfTheExampleMergesTheCloserPairHigherFirst) {
  auto M = DreiDatensaetze();
  TCluster P;
  EinzelCluster(*M, P);
  EXPECT_EQ(Cluster(P), (Partition{{0}, {1}, {2}}));

  TPaare E;
  ClusterRunde(*M, R(0.5L), P, E);
  ErwarteEbene(E, {{1, 0, 0.2L}, {2, -1, 0}}, "pass 1");
  EXPECT_EQ(E.UnterSchwelle, 1);

  TCluster Q;
  ClusterVereinigen(E, P, Q);
  // The merged cluster lists the members of the higher-numbered cluster first.
  EXPECT_EQ(Cluster(Q), (Partition{{1, 0}, {2}}));

  // Second pass: the average of d(1,2) and d(0,2), not below 0.5.
  TPaare E2;
  ClusterRunde(*M, R(0.5L), Q, E2);
  ErwarteEbene(E2, {{1, 0, 0.55L}}, "pass 2");
  EXPECT_EQ(E2.UnterSchwelle, 0);
  TCluster Q2;
  ClusterVereinigen(E2, Q, Q2);
  EXPECT_EQ(Cluster(Q2), (Partition{{2, 1, 0}}));
}

// The passes of a clustering of many data sets run on several threads; every
// pass, over single data sets and over clusters of several, is the same to
// the bit as on one thread.
TEST(ClusterRunde, ManyDataSetsGiveTheSamePassOnAnyNumberOfThreads) {
  const int n = 600;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> wert(1, 100000);
  auto M = std::make_unique<TMatrix>(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) {
      const Real6 d = i == j ? R(0) : R(wert(rng) / 7919.0L);
      M->SetWert(i, j, d);
      M->SetWert(j, i, d);
    }
  auto P = std::make_unique<TCluster>();
  EinzelCluster(*M, *P);
  int mehrfach = 0;
  for (int runde = 0; runde < 6 && P->Anzahl() > 1; ++runde) {
    SCOPED_TRACE(runde);
    TPaare eins, viele;
    ClusterRunde(*M, R(3.0L), *P, eins, 1);
    ClusterRunde(*M, R(3.0L), *P, viele, 8);
    ASSERT_EQ(viele.Count(), eins.Count());
    EXPECT_EQ(viele.UnterSchwelle, eins.UnterSchwelle);
    for (int k = 0; k < eins.Count(); ++k) {
      std::int16_t a1 = 0, b1 = 0, a8 = 0, b8 = 0;
      eins.Kinder(k, a1, b1);
      viele.Kinder(k, a8, b8);
      ASSERT_EQ(a8, a1) << k;
      ASSERT_EQ(b8, b1) << k;
      EXPECT_EQ(viele.Distanz(k), eins.Distanz(k)) << k;
    }
    auto Q = std::make_unique<TCluster>();
    ClusterVereinigen(eins, *P, *Q);
    P = std::move(Q);
    for (int c = 0; c < P->Anzahl(); ++c) mehrfach += P->Groesse(c) > 1;
  }
  EXPECT_GT(mehrfach, 0);  // the later passes met clusters of several data sets
}

TEST(ClusterVereinigen, MergesMultiMemberClustersInMemberOrder) {
  TCluster P;  // {4, 1}, {0}, {3, 2}
  P.Hinzufuegen(0, 4);
  P.Hinzufuegen(0, 1);
  P.Hinzufuegen(1, 0);
  P.Hinzufuegen(2, 3);
  P.Hinzufuegen(2, 2);
  TPaare E;
  NeuesPaar(2, 0, E);
  NeuesPaar(1, -1, E);
  TCluster Q;
  ClusterVereinigen(E, P, Q);
  EXPECT_EQ(Cluster(Q), (Partition{{3, 2, 4, 1}, {0}}));
}

TEST(ClusterAnalyse, ExampleLevelsAfterReorderingAtBothThresholds) {
  struct Fall {
    long double Schwelle;
    bool mitErgebnis;  // every pass merged below the threshold
    Partition Schnitt;
  } faelle[] = {
      {0.5L, false, {{1, 0}}},
      {0.6L, true, {{2, 1, 0}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(static_cast<double>(f.Schwelle));
    auto M = DreiDatensaetze();
    std::unique_ptr<TCluster> Ergebnis;
    std::unique_ptr<TDendrogramm> D;
    rt::TextWriter verworfen;  // a run without report text
    ClusterAnalyse(verworfen, M.get(), R(f.Schwelle), Ergebnis, D);
    ASSERT_NE(D, nullptr);
    ASSERT_EQ(D->Count(), 3);
    ErwarteEbene(D->At(0), {{2, -1, 0}, {1, -1, 0}, {0, -1, 0}}, "level 0");
    ErwarteEbene(D->At(1), {{0, -1, 0}, {1, 2, 0.2L}}, "level 1");
    ErwarteEbene(D->At(2), {{0, 1, 0.55L}}, "level 2");
    // Counts of merges below the threshold are not carried into the new levels.
    EXPECT_EQ(D->At(0).UnterSchwelle, 0);
    EXPECT_EQ(D->At(1).UnterSchwelle, 0);

    if (f.mitErgebnis) {
      ASSERT_NE(Ergebnis, nullptr);
      EXPECT_EQ(Cluster(*Ergebnis), f.Schnitt);
    } else {
      EXPECT_EQ(Ergebnis, nullptr);
    }

    std::unique_ptr<TCluster> Schnitt;
    DendrogrammSchneiden(R(f.Schwelle), Schnitt, D.get());
    ASSERT_NE(Schnitt, nullptr);
    EXPECT_EQ(Cluster(*Schnitt), f.Schnitt);
  }
}

TEST(ClusterAnalyse, EqualDistancesMergeTheTwoHighestClustersEachPass) {
  for (int n : {3, 4, 6}) {
    SCOPED_TRACE(n);
    auto M = Distanzen(n, {}, 0.5L);
    std::unique_ptr<TCluster> Ergebnis;
    std::unique_ptr<TDendrogramm> D;

    // Unordered first pass: clusters 0 .. n-3 pass on, n-1 and n-2 merge.
    TCluster P;
    EinzelCluster(*M, P);
    TPaare E;
    ClusterRunde(*M, R(0.6L), P, E);
    std::vector<Knoten> soll;
    for (int i = 0; i < n - 2; ++i) soll.push_back({i, -1, 0});
    soll.push_back({n - 1, n - 2, 0.5L});
    ErwarteEbene(E, soll, "first pass");

    rt::TextWriter verworfen;  // a run without report text

    ClusterAnalyse(verworfen, M.get(), R(0.6L), Ergebnis, D);
    ASSERT_NE(D, nullptr);
    ASSERT_EQ(D->Count(), n);  // n - 1 passes of one merge each
    for (int k = 1; k < n; ++k) {
      const TPaare& L = D->At(k);
      EXPECT_EQ(L.Count(), n - k);
      int merges = 0;
      for (int i = 0; i < L.Count(); ++i) {
        std::int16_t A = 0, B = 0;
        L.Kinder(i, A, B);
        if (B != -1) {
          ++merges;
          EXPECT_EQ(L.Distanz(i), R(0.5L));
        }
      }
      EXPECT_EQ(merges, 1) << "level " << k;
    }
    const TPaare& Blaetter = D->At(0);
    for (int i = 0; i < n; ++i) EXPECT_EQ(Blaetter.At(i).A, n - 1 - i);
    ASSERT_NE(Ergebnis, nullptr);
    ASSERT_EQ(Ergebnis->Anzahl(), 1);
    std::vector<int> alle;
    for (int i = n - 1; i >= 0; --i) alle.push_back(i);
    EXPECT_EQ(Cluster(*Ergebnis)[0], alle);
  }
  // A merge at exactly the threshold is not below it.
  auto M = Distanzen(3, {}, 0.5L);
  std::unique_ptr<TCluster> Ergebnis;
  std::unique_ptr<TDendrogramm> D;
  rt::TextWriter verworfen;  // a run without report text
  ClusterAnalyse(verworfen, M.get(), R(0.5L), Ergebnis, D);
  EXPECT_EQ(Ergebnis, nullptr);
  std::unique_ptr<TCluster> Schnitt;
  DendrogrammSchneiden(R(0.5L), Schnitt, D.get());
  ASSERT_NE(Schnitt, nullptr);
  EXPECT_EQ(Schnitt->Anzahl(), 0);
}

TEST(ClusterAnalyse, TwoGroupsAreCutInWalkOrder) {
  auto M = Distanzen(4, {{0, 1, 0.1L}, {2, 3, 0.15L}}, 0.8L);
  std::unique_ptr<TCluster> Ergebnis;
  std::unique_ptr<TDendrogramm> D;
  rt::TextWriter verworfen;  // a run without report text
  ClusterAnalyse(verworfen, M.get(), R(0.5L), Ergebnis, D);
  ASSERT_NE(D, nullptr);
  ASSERT_EQ(D->Count(), 3);
  ErwarteEbene(D->At(1), {{0, 1, 0.15L}, {2, 3, 0.1L}}, "level 1");
  ErwarteEbene(D->At(2), {{0, 1, 0.8L}}, "level 2");
  EXPECT_EQ(Ergebnis, nullptr);  // the last pass merged at 0.8

  struct Fall {
    long double Schwelle;
    Partition Schnitt;
  } faelle[] = {
      {0.5L, {{3, 2}, {1, 0}}},
      {0.12L, {{1, 0}}},
      {0.1L, {}},  // strictly below only
      {0.0L, {}},
      {0.81L, {{3, 2, 1, 0}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(static_cast<double>(f.Schwelle));
    std::unique_ptr<TCluster> Schnitt;
    DendrogrammSchneiden(R(f.Schwelle), Schnitt, D.get());
    ASSERT_NE(Schnitt, nullptr);
    EXPECT_EQ(Cluster(*Schnitt), f.Schnitt);
  }
}

TEST(ClusterAnalyse, ThresholdZeroGivesNoResultAndAnEmptyCut) {
  auto M = DreiDatensaetze();
  std::unique_ptr<TCluster> Ergebnis;
  std::unique_ptr<TDendrogramm> D;
  rt::TextWriter verworfen;  // a run without report text
  ClusterAnalyse(verworfen, M.get(), R(0), Ergebnis, D);
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(Ergebnis, nullptr);
  std::unique_ptr<TCluster> Schnitt;
  DendrogrammSchneiden(R(0), Schnitt, D.get());
  ASSERT_NE(Schnitt, nullptr);
  EXPECT_EQ(Schnitt->Anzahl(), 0);
}

TEST(ClusterAnalyse, RefusedMatricesGiveNoDendrogramAndNoResult) {
  struct Fall {
    const char* was;
    int zeilen, spalten;  // 0: no matrix
  } faelle[] = {{"none", 0, 0}, {"2x2", 2, 2}, {"3x4", 3, 4}, {"4x3", 4, 3}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    std::unique_ptr<TMatrix> M;
    if (f.zeilen > 0) {
      M = std::make_unique<TMatrix>(f.zeilen, f.spalten);
      for (int i = 0; i < f.zeilen; ++i)
        for (int j = 0; j < f.spalten; ++j) M->SetWert(i, j, R(i == j ? 0 : -0.25L));
    }
    auto Ergebnis = std::make_unique<TCluster>();
    auto D = std::make_unique<TDendrogramm>();
    const TDendrogramm* vorher = D.get();
    EXPECT_FALSE(MatrixPruefen(M.get()));
    rt::TextWriter verworfen;  // a run without report text
    ClusterAnalyse(verworfen, M.get(), R(0.5L), Ergebnis, D);
    EXPECT_EQ(Ergebnis, nullptr);
    EXPECT_EQ(D.get(), vorher);
    EXPECT_EQ(D->Count(), 0);
    if (M) {
      EXPECT_EQ(M->Wert(0, 1), R(-0.25L)) << "a refused matrix stays as it was";
    }
  }
}

TEST(ClusterAnalyse, NegativeDistancesBecomeZeroInTheCallersMatrix) {
  auto M = Distanzen(3, {{0, 1, -0.3L}, {0, 2, 0.5L}, {1, 2, 0.6L}});
  M->SetWert(2, 2, R(-1));
  std::unique_ptr<TCluster> Ergebnis;
  std::unique_ptr<TDendrogramm> D;
  rt::TextWriter verworfen;  // a run without report text
  ClusterAnalyse(verworfen, M.get(), R(0.6L), Ergebnis, D);
  EXPECT_EQ(M->Wert(0, 1), R(0));
  EXPECT_EQ(M->Wert(1, 0), R(0));
  EXPECT_EQ(M->Wert(2, 2), R(0));
  EXPECT_EQ(M->Wert(0, 2), R(0.5L));
  EXPECT_EQ(M->Wert(1, 2), R(0.6L));
  ASSERT_NE(D, nullptr);
  ErwarteEbene(D->At(1), {{0, -1, 0}, {1, 2, 0}}, "level 1");
}

TEST(NaechsterNachbar, ReadsTheColumnAndTakesTheLastOfEqualValues) {
  // CD(row, column); the row of r and the column of r differ on purpose.
  const long double cd[4][4] = {
      {0.0L, 0.3L, 0.7L, 0.1L},
      {0.3L, 0.0L, 0.05L, 0.1L},
      {0.7L, 0.9L, 0.0L, 0.4L},
      {0.3L, 0.1L, 0.2L, 0.0L},
  };
  TMatrix CD(4, 4);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) CD.SetWert(i, j, R(cd[i][j]));
  struct Fall {
    int r, partner;
    long double d;
  } faelle[] = {
      {0, 3, 0.3L},  // column 0: 0.3, 0.7, 0.3 -> the last 0.3 (row 3)
      {1, 3, 0.1L},   // column 1: 0.3, 0.9, 0.1
      {2, 1, 0.05L},  // column 2: 0.7, 0.05, 0.2 (row 2 would give column 3)
      {3, 1, 0.1L},  // column 3: 0.1, 0.1, 0.4 -> row 1, not row 0
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.r);
    std::int16_t partner = -5;
    Real6 d;
    NaechsterNachbar(CD, f.r, partner, d);
    EXPECT_EQ(partner, f.partner);
    EXPECT_EQ(d, R(f.d));
  }
}

TEST(GegenseitigNaechste, ToleranceOfOneMillionth) {
  struct Fall {
    long double d1, d2;
    bool gleich;
  } faelle[] = {
      {0.2L, 0.2L, true},        {0.2L, 0.2000009L, true}, {0.2000009L, 0.2L, true},
      {0.2L, 0.2000011L, false}, {0.2000011L, 0.2L, false}, {0.0L, 0.5L, false},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(GegenseitigNaechste(R(f.d1), R(f.d2)), f.gleich)
        << static_cast<double>(f.d1) << " " << static_cast<double>(f.d2);
}

TEST(ClusterAnalyse, AsymmetricPairMergesOnlyWithinTheTolerance) {
  struct Fall {
    long double d10;  // d(0,1) = 0.2
    bool merge;
  } faelle[] = {{0.2000005L, true}, {0.21L, false}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(static_cast<double>(f.d10));
    auto M = Distanzen(3, {{0, 1, 0.2L}});
    M->SetWert(1, 0, R(f.d10));
    TCluster P;
    EinzelCluster(*M, P);
    TPaare E;
    ClusterRunde(*M, R(0.5L), P, E);
    if (f.merge) {
      // The merge value is the one read in column 0 for cluster 0: d(1,0).
      ErwarteEbene(E, {{1, 0, f.d10}, {2, -1, 0}}, "pass");
    } else {
      ErwarteEbene(E, {{0, -1, 0}, {1, -1, 0}, {2, -1, 0}}, "pass");
    }
  }
  // Nothing ever merges: the analysis stops after n passes and gives no result.
  auto M = Distanzen(3, {{0, 1, 0.2L}});
  M->SetWert(1, 0, R(0.21L));
  std::unique_ptr<TCluster> Ergebnis;
  std::unique_ptr<TDendrogramm> D;
  rt::TextWriter verworfen;  // a run without report text
  ClusterAnalyse(verworfen, M.get(), R(0.5L), Ergebnis, D);
  ASSERT_NE(D, nullptr);
  ASSERT_EQ(D->Count(), 4);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(D->At(k).Count(), 3);
  EXPECT_EQ(Ergebnis, nullptr);
}

TEST(DendrogrammOrdnen, FewerThanTwoLevelsStayAsTheyAre) {
  TDendrogramm D;
  DendrogrammOrdnen(D);
  EXPECT_EQ(D.Count(), 0);
  auto L = std::make_unique<TPaare>();
  L->BlaetterAnlegen(3);
  D.Insert(std::move(L));
  DendrogrammOrdnen(D);
  ErwarteEbene(D.At(0), {{0, -1, 0}, {1, -1, 0}, {2, -1, 0}}, "leaves");
}

TEST(DendrogrammSchneiden, ErrorsAndMissingDendrogramGiveWhatWasFound) {
  // No dendrogram, and one whose top level is empty.
  std::unique_ptr<TCluster> P;
  DendrogrammSchneiden(R(0.5L), P, nullptr);
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Anzahl(), 0);

  TDendrogramm leer;
  leer.Insert(std::make_unique<TPaare>());
  leer.Insert(std::make_unique<TPaare>());
  DendrogrammSchneiden(R(0.5L), P, &leer);
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Anzahl(), 0);

  // A merge node whose second child does not exist: the first child's leaf stays.
  TDendrogramm kaputt;
  auto L0 = std::make_unique<TPaare>();
  L0->BlaetterAnlegen(2);
  kaputt.Insert(std::move(L0));
  auto L1 = std::make_unique<TPaare>();
  NeuesPaar(1, 5, *L1);
  L1->SetDistanz(0, R(0.1L));
  kaputt.Insert(std::move(L1));
  DendrogrammSchneiden(R(0.5L), P, &kaputt);
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(Cluster(*P), (Partition{{1}}));
}

TEST(TPaare, IndexOutsideTheLevelRaises) {
  TPaare L;
  L.BlaetterAnlegen(2);
  EXPECT_THROW(L.Distanz(2), rt::Error);
  EXPECT_THROW(L.SetZeile(-1, 3), rt::Error);
  TDendrogramm D;
  EXPECT_THROW(D.At(0), rt::Error);
}

}  // namespace

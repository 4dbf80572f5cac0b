// Rotation toward the cluster means: the worked one-factor and two-factor
// cases, a chosen cluster with zero means, three factors, and more clusters
// and factors than fixed pair tables of 150 rows by 30 columns would hold.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Clustertabelle.h"
#include "core/Faktorrotation.h"

namespace {

using rt::store;

// Rows of the table: kind, anchor, loadings..., communality.
RealFeld Tabelle(int nf, const std::vector<std::vector<double>>& zeilen) {
  RealFeld T(static_cast<int>(zeilen.size()) + 2, nf + 3);
  for (size_t r = 0; r < zeilen.size(); ++r)
    for (size_t c = 0; c < zeilen[r].size(); ++c)
      T(static_cast<int>(r) + 1, static_cast<int>(c) + 1) = store(zeilen[r][c]);
  return T;
}

TEST(Faktorrotation, EinFaktorNurMittelUndStreuung) {
  RealFeld T = Tabelle(1, {{1, 1, 0.2, 0.04},
                           {1, 2, 0.4, 0.16},
                           {-1, 0, 0, 0},
                           {-2, 0, 0, 0},
                           {2, 3, 0.9, 0.81}});
  ClusterFaktorRotation(T, 1, 1, 3);
  EXPECT_NEAR(T(3, 3).value(), 0.3, 1e-12);
  EXPECT_NEAR(T(4, 3).value(), 0.005, 1e-12);
  EXPECT_EQ(T(1, 3).value(), store(0.2).value());
  EXPECT_EQ(T(5, 3).value(), store(0.9).value());
}

TEST(Faktorrotation, ZweiFaktorenEinDurchgang) {
  // Mean loadings (0.6, 0.8): every row (x, y) becomes
  // (0.6x + 0.8y, 0.6y - 0.8x), the Mittelzeile (1, 0).
  const std::vector<std::vector<double>> vorher = {
      {1, 1, 0.5, 0.9, 1.06}, {1, 2, 0.7, 0.7, 0.98}, {-1, 0, 0, 0, 0},
      {-2, 0, 0, 0, 0},       {2, 3, 0.3, -0.4, 0.25}, {2, 4, 0.1, 0.2, 0.05},
      {0, 5, -0.6, 0.1, 0.37}};
  RealFeld T = Tabelle(2, vorher);
  ClusterFaktorRotation(T, 1, 2, 5);
  EXPECT_NEAR(T(3, 3).value(), 1.0, 1e-11);
  EXPECT_NEAR(T(3, 4).value(), 0.0, 1e-11);
  // The spreads of the pass, turned like every other row.
  const double sx = 0.005, sy = 0.005;  // population variance 0.01, over m = 2
  EXPECT_NEAR(T(4, 3).value(), 0.6 * sx + 0.8 * sy, 1e-11);
  for (const int r : {1, 2, 5, 6, 7}) {
    SCOPED_TRACE(r);
    const double x = vorher[static_cast<size_t>(r - 1)][2], y = vorher[static_cast<size_t>(r - 1)][3];
    EXPECT_NEAR(T(r, 3).value(), 0.6 * x + 0.8 * y, 1e-11);
    EXPECT_NEAR(T(r, 4).value(), 0.6 * y - 0.8 * x, 1e-11);
    EXPECT_EQ(T(r, 5).value(), store(vorher[static_cast<size_t>(r - 1)][4]).value());
    EXPECT_EQ(T(r, 2).value(), vorher[static_cast<size_t>(r - 1)][1]);
  }
}

TEST(Faktorrotation, MittelNullBeendetDieDrehung) {
  const std::vector<std::vector<double>> vorher = {
      {1, 1, 0.5, -0.5, 0.5}, {1, 2, -0.5, 0.5, 0.5}, {-1, 0, 0, 0, 0},
      {-2, 0, 0, 0, 0},       {2, 3, 0.3, 0.4, 0.25}};
  RealFeld T = Tabelle(2, vorher);
  ClusterFaktorRotation(T, 1, 2, 3);
  EXPECT_EQ(T(3, 3).value(), 0.0);
  EXPECT_EQ(T(3, 4).value(), 0.0);
  EXPECT_NEAR(T(4, 3).value(), 0.125, 1e-12);
  for (const int r : {1, 2, 5})
    for (int c = 3; c <= 4; ++c)
      EXPECT_EQ(T(r, c).value(), store(vorher[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)]).value());
}

TEST(Faktorrotation, DreiFaktorenDrehenAufDenMittelvektor) {
  // One closed cluster whose members agree on factor 3: the first pair is
  // (1, 3), then (1, 2) because |m1| < |m3|; the mean vector ends on factor 1
  // with its full length. The last pair (2, 3) meets means that are 0 up to
  // the 6-byte rounding, so its turn angle is not fixed: only factor 1 and
  // the length of the rest are.
  const std::vector<std::vector<double>> vorher = {
      {1, 1, 0.25, 0.1, 0.6, 0.4325}, {1, 2, 0.35, 0.7, 0.6, 0.9725}, {-1, 0, 0, 0, 0, 0},
      {-2, 0, 0, 0, 0, 0},            {2, 3, 0.2, -0.3, 0.5, 0.38},   {2, 4, 0.6, 0.1, 0.1, 0.38}};
  RealFeld T = Tabelle(3, vorher);
  ClusterFaktorRotation(T, 1, 3, 4);
  const double laenge = std::sqrt(0.3 * 0.3 + 0.4 * 0.4 + 0.6 * 0.6);
  EXPECT_NEAR(T(3, 3).value(), laenge, 1e-11);
  EXPECT_NEAR(T(3, 4).value(), 0.0, 1e-11);
  EXPECT_NEAR(T(3, 5).value(), 0.0, 1e-11);
  for (const int r : {1, 2, 5, 6}) {
    SCOPED_TRACE(r);
    const auto& z = vorher[static_cast<size_t>(r - 1)];
    const double vorherQ = z[2] * z[2] + z[3] * z[3] + z[4] * z[4];
    const double nachherQ = T(r, 3).value() * T(r, 3).value() + T(r, 4).value() * T(r, 4).value() +
                            T(r, 5).value() * T(r, 5).value();
    EXPECT_NEAR(nachherQ, vorherQ, 1e-10);
    EXPECT_EQ(T(r, 6).value(), store(z[5]).value());
  }
  // A member's loadings turned by the two rotations: first (1, 3) toward
  // (0.3, 0.6), then (1, 2) toward (sqrt(0.45), 0.4).
  const double s13 = std::sqrt(0.45);
  const double x1 = (0.3 * 0.25 + 0.6 * 0.6) / s13, x3 = (0.3 * 0.6 - 0.6 * 0.25) / s13;
  const double y1 = (s13 * x1 + 0.4 * 0.1) / laenge, y2 = (s13 * 0.1 - 0.4 * x1) / laenge;
  EXPECT_NEAR(T(1, 3).value(), y1, 1e-10);
  EXPECT_NEAR(std::hypot(T(1, 4).value(), T(1, 5).value()), std::hypot(y2, x3), 1e-10);
}

TEST(Faktorrotation, VieleClusterUndFaktorenPassenInDiePaartabellen) {
  // 24 closed pairs and 19 factors: 24 * 18 = 432 pair rows and 20 columns,
  // beyond tables of 150 rows; every row keeps its length.
  const int n = 50, nf = 19;
  std::vector<std::vector<double>> zeilen;
  int anker = 1;
  for (int c = 1; c <= 25; ++c) {
    for (int m = 0; m < 2; ++m, ++anker) {
      std::vector<double> z = {static_cast<double>(c), static_cast<double>(anker)};
      double q = 0;
      for (int f = 1; f <= nf; ++f) {
        const double l = 0.2 * std::sin(anker * 1.3 + f * 0.7) + (f == (c % nf) + 1 ? 0.5 : 0);
        z.push_back(l);
        q += l * l;
      }
      z.push_back(q);
      zeilen.push_back(z);
    }
    if (c < 25) {
      zeilen.push_back(std::vector<double>(nf + 3, 0.0));
      zeilen.back()[0] = -1;
      zeilen.push_back(std::vector<double>(nf + 3, 0.0));
      zeilen.back()[0] = -2;
    }
  }
  RealFeld T = Tabelle(nf, zeilen);
  ClusterFaktorRotation(T, 24, nf, n);
  for (size_t r = 0; r < zeilen.size(); ++r) {
    if (zeilen[r][0] < 0) continue;
    double q = 0;
    for (int f = 1; f <= nf; ++f) q += T(static_cast<int>(r) + 1, f + 2).value() * T(static_cast<int>(r) + 1, f + 2).value();
    EXPECT_NEAR(q, zeilen[r][nf + 2], 1e-9) << r;
  }
  // The Mittelzeile of cluster 1 holds the means of its turned members.
  for (int f = 1; f <= nf; ++f)
    EXPECT_NEAR(T(3, f + 2).value(), (T(1, f + 2).value() + T(2, f + 2).value()) / 2, 1e-9) << f;
}

}  // namespace

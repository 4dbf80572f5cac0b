#include "core/Signifikanz.h"

#include <gtest/gtest.h>

#include "core/WertListe.h"
#include "platform/rt/Errors.h"

namespace {

using rt::store;

TEST(Signifikanz, Stufenliste) {
  const long double erwartet[AnzahlStufen] = {25,    12.5,  10,     6.25,   5,      2.5,    1.25,
                                             1,     0.5,   0.25,   0.125,  0.1,    0.05,   0.025,
                                             0.0125, 0.01, 0.005,  0.0025, 0.00125, 0.001};
  for (int k = 0; k < AnzahlStufen; ++k) EXPECT_EQ(Stufenliste()[k], store(erwartet[k])) << k;
}

TEST(Signifikanz, RealGleich) {
  const struct {
    long double a, b;
    bool gleich;
  } faelle[] = {
      {1.0L, 1.0L + 2e-7L, false},
      {1.0L, 1.0L + 0.5e-7L, true},
      {5.0L, 5.0L, true},
      {0.001L, 0.0011L, false},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(RealGleich(store(f.a), store(f.b)), f.gleich) << double(f.a) << " " << double(f.b);
}

TEST(Signifikanz, AlphaPruefen) {
  const struct {
    double eingabe, ergebnis;
  } faelle[] = {{5.0, 5.0},  {5.00000001, 5.0}, {5.001, -1.0}, {0.0, -1.0}, {50.0, -1.0},
                {-1.0, -1.0}, {25.0, 25.0},     {0.001, 0.001}, {0.00125, 0.00125}};
  for (const auto& f : faelle)
    EXPECT_EQ(AlphaPruefen(f.eingabe), store(f.ergebnis)) << f.eingabe;
}

TEST(Signifikanz, AlphaZuZ) {
  EXPECT_EQ(AlphaZuZ(store(5)), store(1.64485L));
  EXPECT_EQ(AlphaZuZ(store(0.001L)), store(4.26546L));
  EXPECT_EQ(AlphaZuZ(store(0.05L)), store(3.29048L));
  EXPECT_EQ(AlphaZuZ(store(7)).value(), 0.0);
}

TEST(Signifikanz, FWertZuAlpha) {
  const struct {
    long double alpha;
    std::int16_t n;
    double f, toleranz;
  } faelle[] = {
      {5, 10, 59.4306, 5e-4},
      {5, 3, 38.1833, 5e-4},
      {25, 50, 2.16495, 5e-5},
      {0.001L, 10, 1.50e9, 0.01e9},
  };
  for (const auto& f : faelle)
    EXPECT_NEAR(FWertZuAlpha(store(f.alpha), f.n).value(), f.f, f.toleranz) << double(f.alpha) << " " << f.n;
  EXPECT_THROW(FWertZuAlpha(store(5), 2), rt::DivByZeroError);
  EXPECT_THROW(FWertZuAlpha(store(7), 10), rt::DivByZeroError);  // no level
}

TEST(Signifikanz, TNormVert) {
  const struct {
    long double z;
    double phi;
  } faelle[] = {
      {1, 0.841354},       {1.96L, 0.974996}, {-1.96L, 0.025004}, {3, 0.998660},
      {3.5L, 0.998660},    {-3, 0.001340},    {-40, 0.001340},
  };
  for (const auto& f : faelle) {
    TNormVert n(store(f.z));
    EXPECT_NEAR(n.Wert().value(), f.phi, 1e-6) << double(f.z);
  }
  TNormVert null(store(0));
  EXPECT_EQ(null.Wert().value(), 0.5);
  // The absent marker counts as a large positive number.
  TNormVert kein(KeinReal);
  TNormVert drei(store(3));
  EXPECT_EQ(kein.Wert(), drei.Wert());
  // At |Z| = 3 the series runs 18 terms, 17 of them added.
  TNormVert z3(store(-3));
  z3.Wert();
  EXPECT_EQ(z3.TermIndex, 18);
  EXPECT_TRUE(z3.Negativ);
}

TEST(Signifikanz, NaechsterTermFollowsTheSeries) {
  TNormVert n(store(2));
  const long double erwartet[] = {2.0L, -8.0L / 6.0L, 32.0L / 40.0L, -128.0L / 336.0L};
  for (long double t : erwartet) EXPECT_EQ(n.NaechsterTerm(), store(t));
  EXPECT_EQ(n.TermIndex, 4);
  EXPECT_EQ(n.Fakultaet.value(), 24.0);
  EXPECT_EQ(n.Zweierpotenz.value(), 16.0);
  EXPECT_EQ(n.Potenz.value(), 512.0);
  EXPECT_EQ(n.Vorzeichen.value(), 1.0);
}

}  // namespace

// Cost of one data set's Z and R matrices for the largest project (50 anchors
// x 1000 assignments): ZStandardisieren + Produktmatrix with every 6-byte
// rounding, against the same loops in plain double without rounding.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/Matrix.h"
#include "core/Matrixstatistik.h"

namespace {

constexpr int kZeilen = 50;
constexpr int kSpalten = 1000;

// Sum-matrix values are small whole numbers.
std::vector<double> summenwerte() {
  std::mt19937 gen(4711);
  std::uniform_int_distribution<int> d(-12, 12);
  std::vector<double> v(std::size_t(kZeilen) * kSpalten);
  for (double& x : v) x = d(gen);
  return v;
}

void BM_ExaktZundR(benchmark::State& state) {
  const std::vector<double> werte = summenwerte();
  TMatrix s(kZeilen, kSpalten);
  for (int i = 0; i < kZeilen; ++i)
    for (int j = 0; j < kSpalten; ++j)
      s.SetWert(std::int16_t(i), std::int16_t(j), rt::store(werte[std::size_t(i) * kSpalten + j]));
  // The run creates its matrices once and refills them for every data set.
  TMatrix z(kZeilen, kSpalten), r(kZeilen, kZeilen);
  for (auto _ : state) {
    ZStandardisieren(s, z);
    Produktmatrix(z, r);
    benchmark::DoNotOptimize(r.Wert(1, 2));
  }
}
BENCHMARK(BM_ExaktZundR)->Unit(benchmark::kMillisecond);

void BM_DoubleZundR(benchmark::State& state) {
  const std::vector<double> s = summenwerte();
  for (auto _ : state) {
    std::vector<double> z(s.size()), r(std::size_t(kZeilen) * kZeilen);
    for (int i = 0; i < kZeilen; ++i) {
      const double* q = &s[std::size_t(i) * kSpalten];
      double summe = 0;
      for (int j = 0; j < kSpalten; ++j) summe += q[j];
      const double mittel = summe / kSpalten;
      double quadrate = 0;
      for (int j = 0; j < kSpalten; ++j) quadrate += (mittel - q[j]) * (mittel - q[j]);
      const double streuung = std::sqrt(quadrate / kSpalten);
      for (int j = 0; j < kSpalten; ++j) z[std::size_t(i) * kSpalten + j] = (q[j] - mittel) / streuung;
    }
    for (int i = 0; i < kZeilen; ++i)
      for (int j = 0; j < kZeilen; ++j) {
        const double* a = &z[std::size_t(i) * kSpalten];
        const double* b = &z[std::size_t(j) * kSpalten];
        double summe = 0;
        for (int k = 0; k < kSpalten; ++k) summe += a[k] * b[k];
        r[std::size_t(i) * kZeilen + j] = summe / kSpalten;
      }
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_DoubleZundR)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Work arrays of the per-data-set engine: vectors and square or rectangular
// arrays of 6-byte reals, indexed from 1 as the formulas are written (index 0
// exists too; the merge table keeps an unused column 0).
//
// Every access is checked: the tables are sized from the anchor and factor
// counts of the data set, and an index beyond them is a programming error that
// must not read or overwrite a neighbouring array.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/rt/Errors.h"

#include "platform/rt/Real6.h"

class RealVektor {
 public:
  RealVektor() = default;
  explicit RealVektor(int n) : n_(n), v_(static_cast<std::size_t>(n) + 1) {}

  int groesse() const noexcept { return n_; }
  rt::Real6& operator[](int i) { return v_[pruefe(i)]; }
  const rt::Real6& operator[](int i) const { return v_[pruefe(i)]; }
  long double ext(int i) const { return (*this)[i].ext(); }
  void leeren() { v_.assign(v_.size(), rt::Real6()); }

 private:
  std::size_t pruefe(int i) const {
    if (i < 0 || i > n_) throw rt::RangeError();
    return static_cast<std::size_t>(i);
  }
  int n_ = 0;
  std::vector<rt::Real6> v_;
};

class RealFeld {
 public:
  RealFeld() = default;
  RealFeld(int zeilen, int spalten)
      : z_(zeilen), s_(spalten),
        v_(static_cast<std::size_t>(zeilen + 1) * static_cast<std::size_t>(spalten + 1)) {}

  int zeilen() const noexcept { return z_; }
  int spalten() const noexcept { return s_; }
  rt::Real6& operator()(int i, int j) { return v_[pruefe(i, j)]; }
  const rt::Real6& operator()(int i, int j) const { return v_[pruefe(i, j)]; }
  long double ext(int i, int j) const { return (*this)(i, j).ext(); }
  void leeren() { v_.assign(v_.size(), rt::Real6()); }

 private:
  std::size_t pruefe(int i, int j) const {
    if (i < 0 || i > z_ || j < 0 || j > s_)
      throw rt::RangeError();
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(s_ + 1) +
           static_cast<std::size_t>(j);
  }
  int z_ = 0;
  int s_ = 0;
  std::vector<rt::Real6> v_;
};

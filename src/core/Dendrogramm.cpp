// The clustering of data sets and the cut of its dendrogram.
#include "core/Dendrogramm.h"

#include <QString>
#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "core/Cluster.h"
#include "core/Matrix.h"
#include "platform/rt/Arith.h"
#include "platform/rt/Errors.h"

namespace {

[[noreturn]] void indexFehler(int Index) {
  throw rt::Error(QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(Index));
}

}  // namespace

// --- TPaare -----------------------------------------------------------------

TPaar& TPaare::At(int Index) {
  if (Index < 0 || Index >= Count()) indexFehler(Index);
  return items_[static_cast<std::size_t>(Index)];
}

const TPaar& TPaare::At(int Index) const {
  if (Index < 0 || Index >= Count()) indexFehler(Index);
  return items_[static_cast<std::size_t>(Index)];
}

void TPaare::Kinder(int Index, std::int16_t& A, std::int16_t& B) const {
  const TPaar& p = At(Index);
  A = p.A;
  B = p.B;
}

void TPaare::SetKinder(int Index, std::int16_t A, std::int16_t B) {
  TPaar& p = At(Index);
  p.A = A;
  p.B = B;
}

void TPaare::BlaetterAnlegen(int n) {
  for (int i = 0; i < n; ++i) NeuesPaar(static_cast<std::int16_t>(i), -1, *this);
}

// --- TDendrogramm -------------------------------------------------------------

TPaare& TDendrogramm::At(int Index) {
  if (Index < 0 || Index >= Count()) indexFehler(Index);
  return *levels_[static_cast<std::size_t>(Index)];
}

const TPaare& TDendrogramm::At(int Index) const {
  if (Index < 0 || Index >= Count()) indexFehler(Index);
  return *levels_[static_cast<std::size_t>(Index)];
}

void TDendrogramm::Insert(std::unique_ptr<TPaare> Ebene) { levels_.push_back(std::move(Ebene)); }

void TDendrogramm::AtPut(int Index, std::unique_ptr<TPaare> Ebene) {
  if (Index < 0 || Index >= Count()) indexFehler(Index);
  levels_[static_cast<std::size_t>(Index)] = std::move(Ebene);
}

// --- the analysis ---------------------------------------------------------------

void NeuesPaar(std::int16_t A, std::int16_t B, TPaare& E) {
  TPaar p;
  p.A = A;
  p.B = B;
  E.Insert(p);
}

bool MatrixPruefen(TMatrix* M) {
  if (M == nullptr || M->Zeilenzahl < 3 || M->Spaltenzahl != M->Zeilenzahl) return false;
  for (std::int16_t i = 0; i < M->Zeilenzahl; ++i)
    for (std::int16_t j = 0; j < M->Spaltenzahl; ++j)
      if (M->Wert(i, j).value() < 0) M->SetWert(i, j, rt::Real6());
  return true;
}

void EinzelCluster(const TMatrix& M, TCluster& P) {
  for (std::int16_t i = 0; i < M.Zeilenzahl; ++i) P.Hinzufuegen(i, i);
}

bool GegenseitigNaechste(rt::Real6 d1, rt::Real6 d2) {
  long double diff = d1.ext() - d2.ext();
  if (diff < 0) diff = -diff;
  return diff < 1e-6L;
}

namespace {

// A matrix of 6-byte reals in one block, row by row. The passes of the
// clustering read every distance once per pass and every cluster distance
// twice, k (k - 1) of them for k data sets; a TMatrix element is a lookup in
// a list of lists, so the passes work on such a block.
// Reading it is checked as TMatrix::Wert is: a row outside raises, a column
// beyond the last reads as absent.
class Block {
 public:
  Block(int Zeilen, int Spalten)
      : zeilen_(std::max(Zeilen, 0)), spalten_(std::max(Spalten, 0)),
        v_(std::size_t(zeilen_) * std::size_t(spalten_), KeinReal) {}
  explicit Block(const TMatrix& M) : Block(M.Zeilenzahl, M.Spaltenzahl) {
    for (std::int16_t i = 0; i < M.Zeilenzahl; ++i)
      for (std::int16_t j = 0; j < M.Spaltenzahl; ++j) setze(i, j, M.Wert(i, j));
  }
  void setze(int i, int j, rt::Real6 x) {
    if (i >= 0 && i < zeilen_ && j >= 0 && j < spalten_) v_[index(i, j)] = x;
  }
  int zeilen() const { return zeilen_; }
  rt::Real6 operator()(int i, int j) const {
    if (i < 0 || i >= zeilen_)
      throw rt::Error(QStringLiteral("Matrixzeile %1 außerhalb von 0..%2").arg(i).arg(zeilen_ - 1));
    return j >= 0 && j < spalten_ ? v_[index(i, j)] : KeinReal;
  }

 private:
  std::size_t index(int i, int j) const { return std::size_t(i) * std::size_t(spalten_) + std::size_t(j); }
  int zeilen_;
  int spalten_;
  std::vector<rt::Real6> v_;
};

void Nachbar(const Block& CD, std::int16_t m, std::int16_t r, std::int16_t& Partner,
             rt::Real6& Distanz) {
  // Column r, not row r: with "<=" the last of equal values wins, which keeps
  // the nearest-neighbour relation free of cycles of three or more clusters.
  rt::Real6 best = r != 0 ? CD(0, r) : CD(1, 0);
  std::int16_t partner = 0;
  for (std::int16_t k = 0; k < m; ++k) {
    if (k == r) continue;
    const rt::Real6 v = CD(k, r);
    if (v.value() <= best.value()) {
      best = v;
      partner = k;
    }
  }
  Partner = partner;
  Distanz = best;
}

// As many threads as pay off: several for the clustering of many data sets
// (a round sums every pair anew), one below.
unsigned Rechenfaeden(const Block& M) {
  const long paare = long(M.zeilen()) * long(M.zeilen());
  return paare >= 250000 ? std::min(8u, std::max(1u, std::thread::hardware_concurrency())) : 1u;
}

void Runde(const Block& M, rt::Real6 Schwelle, const TCluster& P, TPaare& E, unsigned threads) {
  const std::int16_t m = P.Anzahl();
  std::vector<std::vector<std::int16_t>> mitglieder(std::size_t(std::max<std::int16_t>(m, 0)));
  for (std::int16_t a = 0; a < m; ++a)
    for (std::int16_t i = 0; i < P.Groesse(a); ++i) mitglieder[std::size_t(a)].push_back(P.Element(a, i));

  Block CD(m, m);
  auto zeile = [&](std::int16_t a) {
    for (std::int16_t b = 0; b < m; ++b) {
      if (a == b) {
        CD.setze(a, a, M(a, a));  // never read
        continue;
      }
      rt::Real6 summe;
      long terme = 0;
      for (const std::int16_t x : mitglieder[std::size_t(a)])
        for (const std::int16_t y : mitglieder[std::size_t(b)]) {
          summe = rt::store(summe.ext() + M(x, y).ext());
          ++terme;
        }
      if (terme > 0) CD.setze(a, b, rt::store(rt::div(summe.ext(), terme)));
    }
  };
  // Every cluster distance is a sum of its own, in its own order, so the rows
  // may be computed side by side: the result is the same to the bit.
  if (threads == 0) threads = Rechenfaeden(M);
  if (threads <= 1) {
    for (std::int16_t a = 0; a < m; ++a) zeile(a);
  } else {
    std::vector<std::exception_ptr> fehler(threads);
    std::vector<std::thread> arbeiter;
    for (unsigned t = 0; t < threads; ++t)
      arbeiter.emplace_back([&, t] {
        try {
          for (int a = int(t); a < m; a += int(threads)) zeile(std::int16_t(a));
        } catch (...) {
          fehler[t] = std::current_exception();
        }
      });
    for (std::thread& w : arbeiter) w.join();
    for (const std::exception_ptr& e : fehler)
      if (e) std::rethrow_exception(e);
  }

  for (std::int16_t r = 0; r < m; ++r) {
    std::int16_t p = 0, q = 0;
    rt::Real6 d1, d2;
    Nachbar(CD, m, r, p, d1);
    Nachbar(CD, m, p, q, d2);
    if (q == r && GegenseitigNaechste(d1, d2)) {
      // The pair's node is appended when its smaller index is visited.
      if (r < p) {
        NeuesPaar(p, r, E);
        E.SetDistanz(E.Count() - 1, d1);
        if (d1.value() < Schwelle.value()) ++E.UnterSchwelle;
      }
    } else {
      NeuesPaar(r, -1, E);
    }
  }
}

}  // namespace

void NaechsterNachbar(const TMatrix& CD, std::int16_t r, std::int16_t& Partner,
                      rt::Real6& Distanz) {
  Nachbar(Block(CD), CD.Zeilenzahl, r, Partner, Distanz);
}

void ClusterRunde(const TMatrix& M, rt::Real6 Schwelle, const TCluster& P, TPaare& E, unsigned Threads) {
  Runde(Block(M), Schwelle, P, E, Threads);
}

void ClusterVereinigen(const TPaare& E, const TCluster& P, TCluster& Q) {
  for (int i = 0; i < E.Count(); ++i) {
    std::int16_t A = 0, B = 0;
    E.Kinder(i, A, B);
    const auto ziel = static_cast<std::int16_t>(i);
    for (std::int16_t j = 0; j < P.Groesse(A); ++j) Q.Hinzufuegen(ziel, P.Element(A, j));
    if (B != -1)
      for (std::int16_t j = 0; j < P.Groesse(B); ++j) Q.Hinzufuegen(ziel, P.Element(B, j));
  }
}

void ClusterAnalyse(rt::TextWriter& /*Bericht*/, TMatrix* M, rt::Real6 Schwelle,
                    std::unique_ptr<TCluster>& Ergebnis,
                    std::unique_ptr<TDendrogramm>& Dendrogramm) {
  Ergebnis.reset();
  if (!MatrixPruefen(M)) return;

  const int n = M->Zeilenzahl;
  Dendrogramm = std::make_unique<TDendrogramm>();
  auto blaetter = std::make_unique<TPaare>();
  blaetter->BlaetterAnlegen(n);
  Dendrogramm->Insert(std::move(blaetter));

  auto P = std::make_unique<TCluster>();
  EinzelCluster(*M, *P);
  const Block distanzen(*M);

  bool alleUnterSchwelle = true;
  int runde = 0;
  int knoten = 0;
  do {
    ++runde;
    auto E = std::make_unique<TPaare>();
    Runde(distanzen, Schwelle, *P, *E, 0);
    auto Q = std::make_unique<TCluster>();
    ClusterVereinigen(*E, *P, *Q);
    knoten = E->Count();
    if (E->UnterSchwelle == 0) alleUnterSchwelle = false;
    Dendrogramm->Insert(std::move(E));
    P = std::move(Q);
  } while (knoten != 1 && runde < n);

  if (alleUnterSchwelle) {
    Ergebnis = std::make_unique<TCluster>();
    Ergebnis->KopiereMehrfacheVon(*P);
  }
  P.reset();
  DendrogrammOrdnen(*Dendrogramm);
}

void DendrogrammOrdnen(TDendrogramm& D) {
  if (D.Count() < 2) return;
  for (int k = D.Count() - 1; k >= 1; --k) {
    TPaare& oben = D.At(k);
    const TPaare& unten = D.At(k - 1);
    auto N = std::make_unique<TPaare>();
    for (int i = 0; i < oben.Count(); ++i) {
      std::int16_t A = 0, B = 0;
      oben.Kinder(i, A, B);
      const TPaar& kindA = unten.At(A);
      NeuesPaar(kindA.A, kindA.B, *N);
      N->SetDistanz(N->Count() - 1, kindA.D);
      const auto a = static_cast<std::int16_t>(N->Count() - 1);
      std::int16_t b = -1;
      if (B != -1) {
        const TPaar& kindB = unten.At(B);
        NeuesPaar(kindB.A, kindB.B, *N);
        N->SetDistanz(N->Count() - 1, kindB.D);
        b = static_cast<std::int16_t>(N->Count() - 1);
      }
      oben.SetKinder(i, a, b);
    }
    D.AtPut(k - 1, std::move(N));
  }
}

// --- the cut ------------------------------------------------------------------

void DendrogrammZerlegen(const TDendrogramm& D, int Ebene, int Index, bool Offen,
                         std::int16_t& Zaehler, rt::Real6 Schwelle, TCluster& P) {
  const TPaare& ebene = D.At(Ebene);
  std::int16_t A = 0, B = 0;
  ebene.Kinder(Index, A, B);
  if (Ebene > 0) {
    if (B != -1 && ebene.Distanz(Index).value() < Schwelle.value()) {
      if (!Offen) ++Zaehler;
      Offen = true;
    }
    DendrogrammZerlegen(D, Ebene - 1, A, Offen, Zaehler, Schwelle, P);
    if (B != -1) DendrogrammZerlegen(D, Ebene - 1, B, Offen, Zaehler, Schwelle, P);
  } else if (Offen) {
    P.Hinzufuegen(Zaehler, A);
  }
}

void DendrogrammSchneiden(rt::Real6 Schwelle, std::unique_ptr<TCluster>& P,
                          const TDendrogramm* D) {
  P = std::make_unique<TCluster>();
  if (D == nullptr) return;
  std::int16_t zaehler = -1;
  try {
    DendrogrammZerlegen(*D, D->Count() - 1, 0, false, zaehler, Schwelle, *P);
  } catch (const std::exception&) {
    // A malformed dendrogram ends the walk; what was found so far stays.
  }
}

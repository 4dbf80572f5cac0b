// The clustering of data sets: an agglomerative clustering by passes of
// reciprocal nearest neighbours with average linkage over a distance matrix,
// recorded pass by pass as the levels of a dendrogram, and the cut of that
// dendrogram at a threshold into a partition.
//
// A dendrogram (TDendrogramm) is a list of levels (TPaare), level 0 first.
// Level 0 holds one node (i, -1) per element i. A node of level k >= 1 names
// its children on level k - 1: a merge node (A, B) with its merge value D, or
// a passing node (A, -1) that carries one cluster on unchanged. After
// DendrogrammOrdnen every level lists its nodes in the order in which the
// level above refers to them, so level 0 gives the drawing order.
//
// Every list access is checked: an index outside a list raises rt::Error, as
// the old collection's index check did.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rt/Real6.h"

class TCluster;
class TMatrix;
namespace rt {
class TextWriter;
}

// One node of a level.
class TPaar {
 public:
  std::int16_t A = 0;   // first child; on level 0 the element index
  std::int16_t B = -1;  // second child, -1 for a passing node and on level 0
  std::int32_t Zeile = 0;  // line in the picture, set by DendrogrammAlsText
  rt::Real6 D;             // merge value; 0 for passing nodes and on level 0
};

// One level: owned nodes in index order.
class TPaare {
 public:
  TPaare() = default;  // Create
  TPaare(const TPaare&) = delete;
  TPaare& operator=(const TPaare&) = delete;

  int Count() const noexcept { return static_cast<int>(items_.size()); }
  TPaar& At(int Index);
  const TPaar& At(int Index) const;
  void Insert(const TPaar& Paar) { items_.push_back(Paar); }

  void Kinder(int Index, std::int16_t& A, std::int16_t& B) const;
  void SetKinder(int Index, std::int16_t A, std::int16_t B);
  rt::Real6 Distanz(int Index) const { return At(Index).D; }
  void SetDistanz(int Index, rt::Real6 D) { At(Index).D = D; }
  std::int32_t Zeile(int Index) const { return At(Index).Zeile; }
  void SetZeile(int Index, std::int32_t Z) { At(Index).Zeile = Z; }

  // Appends the leaves (i, -1) for i = 0 .. n - 1.
  void BlaetterAnlegen(int n);
  void Leeren() { items_.clear(); }

  // Merges of this level whose value lies below the threshold.
  std::int32_t UnterSchwelle = 0;

 private:
  std::vector<TPaar> items_;
};

// The levels of a clustering, level 0 first, each owned.
class TDendrogramm {
 public:
  TDendrogramm() = default;
  TDendrogramm(const TDendrogramm&) = delete;
  TDendrogramm& operator=(const TDendrogramm&) = delete;

  int Count() const noexcept { return static_cast<int>(levels_.size()); }
  TPaare& At(int Index);
  const TPaare& At(int Index) const;
  void Insert(std::unique_ptr<TPaare> Ebene);
  // Replaces level Index; the old level and its nodes are freed.
  void AtPut(int Index, std::unique_ptr<TPaare> Ebene);

 private:
  std::vector<std::unique_ptr<TPaare>> levels_;
};

// Clusters the rows of M. Ergebnis becomes none first; when M is refused (see
// MatrixPruefen) nothing else happens and Dendrogramm is left as it was.
// Otherwise Dendrogramm receives the new, reordered dendrogram, and Ergebnis
// the clusters of more than one member of the last pass when every pass made
// at least one merge below Schwelle. Nothing is written into the report.
void ClusterAnalyse(rt::TextWriter& Bericht, TMatrix* M, rt::Real6 Schwelle,
                    std::unique_ptr<TCluster>& Ergebnis, std::unique_ptr<TDendrogramm>& Dendrogramm);

// False for no matrix, fewer than 3 rows or a matrix that is not square.
// Otherwise sets every negative element of M to 0 and answers true.
bool MatrixPruefen(TMatrix* M);
// One cluster per row of M: cluster i = {i}.
void EinzelCluster(const TMatrix& M, TCluster& P);
// One pass over the clusters of P: appends to E one node per reciprocal
// nearest pair (A = higher, B = lower cluster index) and one passing node per
// other cluster, in the order of their smaller cluster index. The cluster
// distances are computed on `Threads` threads (0: as many as pay off for the
// size of M); the result is the same for any number.
void ClusterRunde(const TMatrix& M, rt::Real6 Schwelle, const TCluster& P, TPaare& E, unsigned Threads = 0);
// Nearest other cluster of r in column r of the pass's cluster distances CD;
// among equal distances the largest row index wins.
void NaechsterNachbar(const TMatrix& CD, std::int16_t r, std::int16_t& Partner, rt::Real6& Distanz);
// True when the two distances differ by less than 1e-6.
bool GegenseitigNaechste(rt::Real6 d1, rt::Real6 d2);
// Q's cluster i: the members of P's cluster A, then (merge node) those of B.
void ClusterVereinigen(const TPaare& E, const TCluster& P, TCluster& Q);
// Appends the node (A, B) with D = 0 and Zeile = 0.
void NeuesPaar(std::int16_t A, std::int16_t B, TPaare& E);

// Reorders the levels from the top down so that every level lists its nodes
// in the order the level above refers to them. UnterSchwelle counts are not
// carried over.
void DendrogrammOrdnen(TDendrogramm& D);

// P receives a new partition: one cluster per subtree whose topmost merge on
// the way down from the first top node lies below Schwelle, numbered in walk
// order, members in drawing order. Any error of the walk is swallowed (the
// members found so far stay); no dendrogram gives an empty partition.
void DendrogrammSchneiden(rt::Real6 Schwelle, std::unique_ptr<TCluster>& P, const TDendrogramm* D);
// The recursive walk of the cut from node Index of level Ebene.
void DendrogrammZerlegen(const TDendrogramm& D, int Ebene, int Index, bool Offen,
                         std::int16_t& Zaehler, rt::Real6 Schwelle, TCluster& P);

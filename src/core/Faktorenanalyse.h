// Principal-axis factor analysis of the anchors' correlations, one data set
// at a time: communality estimates on the diagonal, Householder reduction to
// tridiagonal form, QL iteration with an explicit shift, sort by falling
// eigenvalue, factors kept while their mean absolute loading reaches ckrit,
// and the communality iteration around it.
//
// The eigen solution is fixed step by step because the signs of the loadings
// and the number of kept factors depend on it. Every named quantity is a
// 6-byte real, rounded where it is stored; an expression runs in extended
// precision. All arrays are indexed from 1.
#pragma once

#include "core/RealFeld.h"
#include "platform/rt/Real6.h"

// Upper bound of QL repetitions for one eigenvalue. Converging matrices need
// a few dozen at most; a sequence that never meets the convergence test would
// otherwise run for ever.
inline constexpr int kMaxQLWiederholungen = 1000;

// Sets every diagonal element of A to the largest absolute off-diagonal
// element of its row.
void DiagonaleMaxKorrelation(int n, RealFeld& A);

// Mean absolute loadings decide the factor count nf (see the .cpp); d needs
// index n + 1 (it counts as eigenvalue 0), L needs columns 1..n + 1.
void FaktorenExtrahieren(int n, rt::Real6 ckrit, const RealVektor& d, const RealFeld& A,
                         rt::Real6& mittel, RealFeld& L, int& nf);

// One complete pass: eigen solution of A (A becomes the eigenvectors, d the
// sorted eigenvalues), factor count, loadings L and communalities h2.
// Returns false when an eigenvalue did not converge within
// kMaxQLWiederholungen repetitions. Arithmetic faults raise rt::MathError.
bool Faktorenanalyse(int n, rt::Real6 ckrit, RealFeld& A, RealVektor& d, RealVektor& e,
                     RealFeld& L, int& nf, RealVektor& h2,
                     int maxWiederholungen = kMaxQLWiederholungen);

// The communality iteration on R (overwritten): at least two passes, at most
// five repeats; returns true when a repeat leaves no communality above 1.03.
// gesichertesR receives R with its first diagonal. L, h2, nf, d, e hold the
// last pass.
bool FaktorenIterieren(int n, rt::Real6 ckrit, RealFeld& R, RealFeld& gesichertesR,
                       RealVektor& d, RealVektor& e, RealFeld& L, RealVektor& h2, int& nf,
                       int maxWiederholungen = kMaxQLWiederholungen);

// The steps of one repeat, for FaktorenIterieren: R := gesichertesR with the
// communalities h2 on the diagonal, where a communality of 1 or more sets the
// row maxima of the whole matrix again (resetting the diagonal set before it).
void KommunalitaetenEinsetzen(int n, RealFeld& R, const RealFeld& gesichertesR,
                              const RealVektor& h2);
// True when some communality exceeds 1.03.
bool KommunalitaetZuGross(int n, const RealVektor& h2);

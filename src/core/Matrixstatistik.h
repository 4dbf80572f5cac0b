// Whole-matrix transforms of the per-data-set evaluation: row-wise z
// standardisation (S -> Z), the normalised product with the own transpose
// (Z -> R) and the element-wise standard normal distribution function.
// Source first, target second; the caller creates the target with the right
// dimensions. Every running sum is rounded to a 6-byte real after each step.
#pragma once

class TMatrix;

// Z(i, j) := (Q(i, j) - mean of row i) / population deviation of row i.
// A constant row raises rt::DivByZeroError; the rows before it stay written.
void ZStandardisieren(const TMatrix& Q, TMatrix& Z);
// Z(i, j) := (sum over k of M(i, k) * M(j, k)) / Spaltenzahl of M.
void Produktmatrix(const TMatrix& M, TMatrix& Z);
// Z(i, j) := TNormVert of M(i, j).
void NormalverteilungMatrix(const TMatrix& M, TMatrix& Z);

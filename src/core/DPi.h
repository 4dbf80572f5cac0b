// The distance matrix D and the similarity matrix Pi of one data set's
// anchors: D = sqrt(2n (1 - r)) from the correlations R, Pi = exp(-D / dkrit).
// Engine arrays are indexed 1..n; DMatrix (indices from 0) receives D only
// when a D output is requested.
#pragma once

#include <QString>
#include <cstdint>

#include "core/RealFeld.h"
#include "platform/rt/Real6.h"

class TMatrix;
namespace rt {
class TextWriter;
}

// Computes D from R and writes the D text ("D - MATRIX:") and table outputs
// that TextAusgabe[D] and TabellenAusgabe[D] ask for. A correlation so far
// above 1 that 2n (1 - r) <= -0.001 raises rt::InvalidOpError. Bericht may be
// none when no text output is on.
void DMatrixBerechnen(const QString& Code, const QString& Bemerkung, rt::TextWriter* Bericht,
                      std::int16_t n, const RealFeld& R, RealFeld& D, TMatrix* DMatrix);

// Computes Pi from D. dkrit = 0 or an arithmetic fault sets PiFehler (never
// cleared here); elements not written keep their values.
void PiMatrixBerechnen(std::int16_t n, rt::Real6 dkrit, const RealFeld& D, RealFeld& Pi);

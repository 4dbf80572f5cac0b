// The character picture of a dendrogram of data sets in the report.
//
// A grid of Hoehe = 2n + 7 lines of Breite = 126 characters (n leaves). The
// value d lies in scale column Spalte(d) = Round(100 d + 1) (halves to even),
// shown in report column Spalte(d) + 20: 0 in column 21, 1 in column 121.
// Labels (the first 18 characters of a name) end in report column 19.
//
// Lines: 1 empty; 2 .. 2n the leaves on the even lines and the merge strokes;
// 2n + 1, 2n + 2 only the reference columns (dmin, dmax and their middle as
// '.', the threshold as '*'); 2n + 3 the scale; 2n + 4 the tick values
// .00 .. .95 behind "      d:  "; 2n + 5 the bar <---|---> from dmin to dmax
// with "dmin" and "dmax" beside it; 2n + 6 "d0" under the bar's middle;
// 2n + 7 empty. Each line is written up to two characters past its last mark,
// then two empty lines follow.
#pragma once

#include <QStringList>

#include "platform/rt/Real6.h"

class TDendrogramm;
namespace rt {
class TextWriter;
}

// Scale column of the value d.
int Spalte(rt::Real6 d);

// Draws the reordered dendrogram D (at least its level 0) with the element
// names Namen (entry i names element i) into the report. dmax, dmin and
// Schwelle are clamped to [0, 1]. Sets every node's Zeile, level 0's D to 0
// and each passing node's D to that of its child. A name missing from Namen
// raises rt::Error before anything is written. Merge values are not clamped;
// marks that would fall outside a line of the grid are left out.
void DendrogrammAlsText(rt::TextWriter& Bericht, const QStringList& Namen, rt::Real6 dmax,
                        rt::Real6 dmin, rt::Real6 Schwelle, TDendrogramm& D);

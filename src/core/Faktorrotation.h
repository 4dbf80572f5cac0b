// Rotation of the retained factors toward the cluster means: one factor pair
// per pass, chosen with its cluster where the difference of the two mean
// loadings has the smallest standard error, turned in its plane so that this
// cluster's mean loading vector lies on the first factor of the pair. Every
// pair is turned once; each pass also refreshes the Mittelzeile and
// Streuungszeile of every closed cluster.
//
// The pair tables (PaarFehler, PaarErledigt) are sized from the number of
// closed clusters K and the factor count nf: row (c - 1)(nf - 1) + j belongs to
// cluster c and factor j, column l + 1 to the pair (j, l).
#pragma once

#include <cstdint>

#include "core/RealFeld.h"

// Turns columns 3..nf + 2 of the used rows of Clustertabelle in place.
void ClusterFaktorRotation(RealFeld& Clustertabelle, std::int16_t K, std::int16_t nf,
                           std::int16_t n);

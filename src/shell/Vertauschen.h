// The exchange of anchors and assignments across a project: the settings
// (ANKER and ZUORD memos, MAXX and MAXY) and every stored sum matrix, which is
// transposed. Doing it twice gives back every byte.
//
// Nothing is written before everything has been checked: the new number of
// anchors must stay within its limit, and every sum matrix is transposed in
// memory first. Only then are the settings and the data sets written.
#pragma once

#include <QString>

namespace db {
class DataSet;
}

// Warning shown before the exchange (Ja/Nein).
extern const QString kVertauschenWarnung;

// The exchange on the settings table (current record) and the data table.
// Returns an empty text when it is done, else the German message that says
// why nothing (or, after a write failure, not everything) was changed.
QString AnkerUndZuordnungenTauschen(db::DataSet& TBZ, db::DataSet& TBD);

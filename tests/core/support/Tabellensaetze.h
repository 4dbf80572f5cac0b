// Reading back result tables in tests.
#pragma once

#include <QString>
#include <QStringList>

// Every record of the dBASE table at `pfad` as its field texts joined by '|'
// (numbers as stored, empty fields empty).
QStringList Tabellensaetze(const QString& pfad);

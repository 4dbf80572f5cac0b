// Creating, dropping and naming tables through local SQL.
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Query;
class Table;
}  // namespace db

// Drops the table file Name (full path with extension) through Query. Never
// raises: a missing table, or a name that cannot be written into SQL, drops
// nothing.
void TabelleLoeschen(db::Query& Query, const QString& Name);

// Drops an older table Name, creates it with the column definitions Felder
// ("CODE VARCHAR(40)", ...) and leaves Query open on it as a live query, for
// the caller to fill. Returns false when any step failed: Query is closed
// then, and *Fehler (when given) holds the message that names what failed,
// e.g. a column name that cannot be a dBASE field name or a name holding '"'.
[[nodiscard]] bool TabelleErzeugen(db::Query& Query, const QString& Name, QStringList Felder,
                                   QString* Fehler = nullptr);

// The table's database name followed directly by its table name: for a
// project table the full path of its file.
QString TabellenPfad(const db::Table& Tabelle);

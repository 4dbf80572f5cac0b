// Table routines over local SQL; see Tabellen.h.
#include "core/Tabellen.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/sql/Ddl.h"
#include "platform/sql/Names.h"

void TabelleLoeschen(db::Query& Query, const QString& Name) {
  try {
    Query.close();
    Query.setSql({QStringLiteral("DROP TABLE ") + sql::quoteTableName(Name)});
    Query.execSql();
  } catch (const rt::Error&) {
    // Dropping what is not there is no error here.
  }
}

bool TabelleErzeugen(db::Query& Query, const QString& Name, QStringList Felder, QString* Fehler) {
  try {
    const QString quoted = sql::quoteTableName(Name);
    // Each entry must be one column on its own, so no entry changes the
    // statement around it.
    for (const QString& f : Felder) sql::parseColumnDefinition(f);
    TabelleLoeschen(Query, Name);
    Query.close();
    QStringList lines{QStringLiteral("CREATE TABLE ") + quoted, QStringLiteral("(")};
    for (int i = 0; i < Felder.size(); ++i) lines << (i + 1 < Felder.size() ? Felder[i] + u',' : Felder[i]);
    lines << QStringLiteral(")");
    Query.setSql(lines);
    Query.execSql();
    Query.close();
    Query.setSql({QStringLiteral("SELECT * FROM ") + quoted});
    Query.setRequestLive(true);
    Query.open();
    return true;
  } catch (const rt::Error& e) {
    try {
      Query.close();
    } catch (const rt::Error&) {
    }
    if (Fehler) *Fehler = QStringLiteral("Die Tabelle %1 kann nicht erzeugt werden: %2").arg(Name, e.message());
    return false;
  }
}

QString TabellenPfad(const db::Table& Tabelle) { return Tabelle.databaseName() + Tabelle.tableName(); }

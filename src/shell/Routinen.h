// Small routines that several units share: file copy, the text
// normalisations used to compare word lists and file extensions, the
// hourglass and the "open a file first" message.
#pragma once

#include <QString>

// Copies Quelle to Ziel in blocks of 2048 bytes, replacing Ziel. A file copied
// onto itself is left as it is. A failing open, read or write (a full disk
// included) raises rt::IoError; a target already created keeps what was
// written.
void DateiKopieren(const QString& Quelle, const QString& Ziel);

// Every blank (character 32) removed; the result cut to Groesse characters.
QString LeerzeichenEntfernen(const QString& S, int Groesse = 255);

// a..z and ä, ö, ü to capitals; every other character stays (ß among them).
// The result cut to Groesse characters.
QString GrossSchreibung(const QString& S, int Groesse = 255);

// Runs of blanks collapsed to one, then one leading and one trailing blank
// removed.
void LeerzeichenStraffen(QString& S);

// Equal after GrossSchreibung and LeerzeichenStraffen.
bool GleicherText(const QString& A, const QString& B);

// Hourglass on (An) or off; returns the state given by the previous call.
bool Sanduhr(bool An);

// Information box "Öffnen Sie eine Datei!".
void MeldungDateiOeffnen();

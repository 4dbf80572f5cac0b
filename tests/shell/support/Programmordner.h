// Test fixtures of the shell: a temporary program folder with the generated
// templates, and a main window built against a scripted port.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/ui/ScriptedPort.h"
#include "shell/Main.h"

class Programmordner {
 public:
  // `unterordner` (may be empty) lengthens the path below the temporary folder.
  explicit Programmordner(bool vorlagen = true, const QString& unterordner = QString());
  ~Programmordner();
  Programmordner(const Programmordner&) = delete;
  Programmordner& operator=(const Programmordner&) = delete;

  // With trailing '/'.
  const QString& pfad() const { return pfad_; }
  QString projektordner() const { return pfad_ + QStringLiteral("DATEN/PROJEKT/"); }

 private:
  QTemporaryDir dir_;
  QString pfad_;
  QByteArray altesEnv_;
  bool hatteEnv_;
  QString altesCwd_;
};

// A main window as the program creates it; the splash is answered.
std::unique_ptr<TMF> Hauptfenster(ui::ScriptedPort& port);

QByteArray DateiInhalt(const QString& pfad);
// The file names in a folder, sorted.
QStringList Dateien(const QString& ordner);

// Build tool: writes the template list, the six empty template tables and the
// empty read-in list into the folder given as its argument (the folder of
// the program).
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "platform/rt/Errors.h"
#include "shell/Tabellenschema.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  QString ordner = QString::fromLocal8Bit(argv[1]);
  if (!ordner.endsWith(QLatin1Char('/'))) ordner += QLatin1Char('/');
  try {
    QDir().mkpath(ordner);
    VorlagenErzeugen(ordner);
  } catch (const rt::Error& e) {
    std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}

// The program: sets up the application and shows the main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VIRDO - Projektverwaltung"));
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("Virdo - Projektverwaltung"));
  w.show();
  return app.exec();
}

#include "acquisition/Daten.h"

#include "ui_Daten.h"

TDatenDlg* DatenDlg = nullptr;

TDatenDlg::TDatenDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TDatenDlg>()) {
  ui->setupUi(this);
}

TDatenDlg::~TDatenDlg() = default;

void TDatenDlg::DatenSpeichern() {}

void TDatenDlg::AlleNeuLesen() {}

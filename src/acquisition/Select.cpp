#include "acquisition/Select.h"

#include "ui_Select.h"

TSelectDlg* SelectDlg = nullptr;

TSelectDlg::TSelectDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TSelectDlg>()) {
  ui->setupUi(this);
}

TSelectDlg::~TSelectDlg() = default;

void TSelectDlg::DatenSpeichern() {}

void TSelectDlg::Aktualisieren() {}

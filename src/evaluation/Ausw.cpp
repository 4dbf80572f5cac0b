#include "evaluation/Ausw.h"

#include "ui_Ausw.h"

TAuswDlg* AuswDlg = nullptr;

TAuswDlg::TAuswDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAuswDlg>()) {
  ui->setupUi(this);
}

TAuswDlg::~TAuswDlg() = default;

void TAuswDlg::DatenSpeichern() {}

void TAuswDlg::KonfigurationAnlegen() {}

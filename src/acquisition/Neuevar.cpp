#include "acquisition/Neuevar.h"

#include "ui_Neuevar.h"

TNeueVarDlg* NeueVarDlg = nullptr;

TNeueVarDlg::TNeueVarDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TNeueVarDlg>()) {
  ui->setupUi(this);
}

TNeueVarDlg::~TNeueVarDlg() = default;

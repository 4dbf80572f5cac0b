#include "evaluation/Clvglaus.h"

#include "ui_Clvglaus.h"

TVglClusterAuswahlDlg* VglClusterAuswahlDlg = nullptr;

TVglClusterAuswahlDlg::TVglClusterAuswahlDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TVglClusterAuswahlDlg>()) {
  ui->setupUi(this);
}

TVglClusterAuswahlDlg::~TVglClusterAuswahlDlg() = default;

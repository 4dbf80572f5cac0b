#include "acquisition/Txtkonfb.h"

#include "ui_Txtkonfb.h"

TTxtKonfEinwTxtBearbDlg* TxtKonfEinwTxtBearbDlg = nullptr;

TTxtKonfEinwTxtBearbDlg::TTxtKonfEinwTxtBearbDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TTxtKonfEinwTxtBearbDlg>()) {
  ui->setupUi(this);
}

TTxtKonfEinwTxtBearbDlg::~TTxtKonfEinwTxtBearbDlg() = default;

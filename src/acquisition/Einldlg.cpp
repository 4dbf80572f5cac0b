#include "acquisition/Einldlg.h"

#include "ui_Einldlg.h"

TEinlesenDlg* EinlesenDlg = nullptr;

TEinlesenDlg::TEinlesenDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TEinlesenDlg>()) {
  ui->setupUi(this);
}

TEinlesenDlg::~TEinlesenDlg() = default;

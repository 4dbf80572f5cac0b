#include "acquisition/Vlistdlg.h"

#include "ui_Vlistdlg.h"

TVerzEinleseListeDlg* VerzEinleseListeDlg = nullptr;

TVerzEinleseListeDlg::TVerzEinleseListeDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TVerzEinleseListeDlg>()) {
  ui->setupUi(this);
}

TVerzEinleseListeDlg::~TVerzEinleseListeDlg() = default;

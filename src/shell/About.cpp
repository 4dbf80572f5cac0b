#include "shell/About.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "ui_About.h"

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent), Timer1(new QTimer(this)), ui(std::make_unique<Ui::TAboutBox>()) {
  ui->setupUi(this);
  setFixedSize(409, 274);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(2000);
  connect(Timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);
  connect(ui->OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::showEvent(QShowEvent* event) {
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
  }
  QDialog::showEvent(event);
}

// OK and the timer both end the box; disabling first stops a second tick or
// click from closing it twice.
void TAboutBox::OKButtonClick() {
  setEnabled(false);
  Timer1->stop();
  close();
}

void TAboutBox::Timer1Timer() { OKButtonClick(); }

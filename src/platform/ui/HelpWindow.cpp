// HelpWindow: a text browser with a search field.
#include "platform/ui/HelpWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/ui/Port.h"

namespace ui {

// Shows an HTML file in a text browser below a bar with a contents button and a search field.
// showFile loads and positions the text, search starts a new search from the top, and findNext,
// reached by button or Return, continues it. The browser's text cursor is the only search position
// they share, so findNext after search goes to the second occurrence.
HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      browser_(new QTextBrowser(this)),
      searchField_(new QLineEdit(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(kAppTitle + QStringLiteral(" - Hilfe"));
  auto* contents = new QPushButton(QStringLiteral("Inhalt"), this);
  auto* find = new QPushButton(QStringLiteral("Suchen"), this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(contents);
  bar->addWidget(new QLabel(QStringLiteral("Suchbegriff:"), this));
  bar->addWidget(searchField_, 1);
  bar->addWidget(find);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(browser_, 1);
  browser_->setOpenLinks(true);
  // Links to outside addresses are not handed to the desktop's browser.
  browser_->setOpenExternalLinks(false);
  connect(contents, &QPushButton::clicked, browser_, &QTextBrowser::home);
  connect(find, &QPushButton::clicked, this, &HelpWindow::findNext);
  connect(searchField_, &QLineEdit::returnPressed, this, &HelpWindow::findNext);
  resize(640, 480);
}

void HelpWindow::showFile(const QString& file, const QString& anchor) {
  QUrl url = QUrl::fromLocalFile(file);
  if (!anchor.isEmpty()) url.setFragment(anchor);
  browser_->setSource(url);
  // Without an anchor the view goes to the top, wherever the reader had scrolled.
  if (anchor.isEmpty()) browser_->verticalScrollBar()->setValue(0);
}

bool HelpWindow::search(const QString& keyword) {
  searchField_->setText(keyword);
  searchField_->setFocus();
  // find() searches onward from the cursor, so without this move earlier occurrences would be
  // missed.
  browser_->moveCursor(QTextCursor::Start);
  // An empty keyword gives false, though the field is already cleared and the cursor moved.
  return !keyword.isEmpty() && browser_->find(keyword);
}

void HelpWindow::findNext() {
  const QString keyword = searchField_->text();
  if (keyword.isEmpty()) return;
  // Wrap around once at the end.
  if (!browser_->find(keyword)) {
    browser_->moveCursor(QTextCursor::Start);
    // When this second pass finds nothing either, the cursor stays at the start.
    browser_->find(keyword);
  }
}

}  // namespace ui

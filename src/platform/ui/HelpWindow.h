// HelpWindow: shows the program's HTML help file.
//
// Sections are reached by anchor (context N is "ctx<N>"); the search field
// finds a keyword in the text.
#pragma once

#include <QWidget>

class QLineEdit;
class QTextBrowser;

namespace ui {

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Loads `file` (if not loaded yet) and shows its start, or the anchor.
  void showFile(const QString& file, const QString& anchor = QString());
  // Puts `keyword` into the search field and selects its first occurrence
  // from the start; false when the text does not contain it.
  bool search(const QString& keyword);

  QTextBrowser* browser() const { return browser_; }
  QLineEdit* searchField() const { return searchField_; }

 private slots:
  void findNext();

 private:
  QTextBrowser* browser_;
  QLineEdit* searchField_;
};

}  // namespace ui

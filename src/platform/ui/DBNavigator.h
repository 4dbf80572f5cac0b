// DBNavigator: a row of buttons that move and change the current record.
//
// Only the chosen buttons are shown. Buttons are enabled as the dataset
// allows: moving back at the first record, forward at the last, changing a
// dataset that cannot be changed, posting outside edit and insert are off.
// Delete asks "Datensatz löschen?" (Ja/Nein) first unless confirmDelete is off.
#pragma once

#include <QWidget>

#include "platform/ui/DataLink.h"

class QToolButton;

namespace ui {

class DBNavigator : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool confirmDelete READ confirmDelete WRITE setConfirmDelete)

 public:
  enum Button {
    First = 0x1,
    Prior = 0x2,
    Next = 0x4,
    Last = 0x8,
    Insert = 0x10,
    Delete = 0x20,
    Edit = 0x40,
    Post = 0x80,
    Cancel = 0x100,
    Refresh = 0x200,
  };
  Q_DECLARE_FLAGS(Buttons, Button)
  Q_FLAG(Buttons)
  static constexpr Buttons kAllButtons = Buttons(0x3ff);

  explicit DBNavigator(QWidget* parent = nullptr);

  db::DataSource* dataSource() const { return link_->dataSource(); }
  void setDataSource(db::DataSource* source) { link_->setDataSource(source); }
  // Not used by the navigator; kept like every data-aware control's.
  QString dataField() const { return link_->dataField(); }
  void setDataField(const QString& name) { link_->setDataField(name); }

  Buttons visibleButtons() const { return visible_; }
  void setVisibleButtons(Buttons buttons);
  bool confirmDelete() const { return confirmDelete_; }
  void setConfirmDelete(bool on) { confirmDelete_ = on; }

  // The tool button of `which` (hint text via setToolTip).
  QToolButton* button(Button which) const;
  // What a click on `which` does; errors pass on (a click shows them).
  void press(Button which);

  static QString deletePromptText() { return QStringLiteral("Datensatz löschen?"); }

 signals:
  // After the action of a button has run.
  void clicked(ui::DBNavigator::Button which);

 private:
  void updateButtons();

  DataLink* link_;
  QList<QPair<Button, QToolButton*>> buttons_;
  Buttons visible_ = kAllButtons;
  bool confirmDelete_ = true;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DBNavigator::Buttons)

}  // namespace ui

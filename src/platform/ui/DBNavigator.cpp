// DBNavigator: the buttons and what each does to the dataset.
#include "platform/ui/DBNavigator.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "platform/ui/Port.h"

namespace ui {

namespace {
// Builds a row of tool buttons from a table and keeps their visibility and enabled state in step
// with the dataset. A click runs press inside guarded; press calls the matching dataset method,
// then updateButtons, then emits clicked. The link's refresh also ends in updateButtons, so
// changes made elsewhere show here too. Without an open dataset press returns at once and all
// buttons are disabled.
struct ButtonInfo {
  DBNavigator::Button which;
  const char* glyph;
  const char* hint;
  const char* name;
};
// The order of the rows is the order of the buttons on screen, left to right.
const ButtonInfo kButtons[] = {
    {DBNavigator::First, "|◀", "Erster Datensatz", "First"},
    {DBNavigator::Prior, "◀", "Voriger Datensatz", "Prior"},
    {DBNavigator::Next, "▶", "Nächster Datensatz", "Next"},
    {DBNavigator::Last, "▶|", "Letzter Datensatz", "Last"},
    {DBNavigator::Insert, "+", "Datensatz einfügen", "Insert"},
    {DBNavigator::Delete, "−", "Datensatz löschen", "Delete"},
    {DBNavigator::Edit, "▲", "Datensatz bearbeiten", "Edit"},
    {DBNavigator::Post, "✓", "Datensatz speichern", "Post"},
    {DBNavigator::Cancel, "✗", "Bearbeitung abbrechen", "Cancel"},
    {DBNavigator::Refresh, "↻", "Daten aktualisieren", "Refresh"},
};
}  // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent), link_(new DataLink(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const ButtonInfo& info : kButtons) {
    auto* b = new QToolButton(this);
    b->setText(QString::fromUtf8(info.glyph));
    b->setToolTip(QString::fromUtf8(info.hint));
    b->setObjectName(QString::fromUtf8(info.name));
    b->setAutoRaise(false);
    layout->addWidget(b);
    const Button which = info.which;
    connect(b, &QToolButton::clicked, this, [this, which] { guarded([this, which] { press(which); }); });
    buttons_.push_back({which, b});
  }
  link_->refresh = [this] { updateButtons(); };
  updateButtons();
}

void DBNavigator::setVisibleButtons(Buttons buttons) {
  visible_ = buttons;
  updateButtons();
}

QToolButton* DBNavigator::button(Button which) const {
  // Hidden buttons are found too, since visibility does not take them out of buttons_.
  for (const auto& [w, b] : buttons_)
    if (w == which) return b;
  return nullptr;
}

void DBNavigator::press(Button which) {
  db::DataSet* ds = link_->dataSet();
  if (!ds) return;
  switch (which) {
    case First: ds->first(); break;
    case Prior: ds->prior(); break;
    case Next: ds->next(); break;
    case Last: ds->last(); break;
    case Insert: ds->insert(); break;
    case Delete:
      // An empty dataset ends here before the question is asked. Neither this return nor a Nein
      // below emits clicked.
      if (ds->isEmpty()) return;
      if (confirmDelete_ && !Port::instance().confirm(deletePromptText())) return;
      ds->deleteRecord();
      break;
    case Edit: ds->edit(); break;
    case Post: ds->post(); break;
    case Cancel: ds->cancel(); break;
    case Refresh: ds->refresh(); break;
  }
  // An exception from the dataset call skips both this update and the signal, so clicked stands
  // for an action that ran through.
  updateButtons();
  emit clicked(which);
}

void DBNavigator::updateButtons() {
  db::DataSet* ds = link_->dataSet();
  const bool active = ds != nullptr;
  const bool editing = active && (ds->state() == db::DataSet::State::Edit ||
                                  ds->state() == db::DataSet::State::Insert);
  const bool canModify = active && ds->canModify();
  const bool empty = !active || ds->isEmpty();
  // While editing, bof() is ignored and the record number decides. At record 1 of 5 First and
  // Prior are off; at record 3 they stay on during an edit even if bof() is true.
  const bool atStart = !active || empty || (!editing && ds->bof()) || ds->recNo() <= 1;
  // The mirror case: at record 5 of 5 Next and Last are off, whether editing or not.
  const bool atEnd = !active || empty || (!editing && ds->eof()) || ds->recNo() >= ds->recordCount();
  for (const auto& [which, b] : buttons_) {
    b->setVisible(visible_.testFlag(which));
    bool on = active;
    switch (which) {
      case First:
      case Prior: on = !atStart; break;
      case Next:
      case Last: on = !atEnd; break;
      case Insert: on = canModify; break;
      case Delete: on = canModify && !empty; break;
      // Off while already editing, when Post and Cancel take over.
      case Edit: on = canModify && !editing; break;
      case Post:
      case Cancel: on = editing; break;
      case Refresh: on = active; break;
    }
    b->setEnabled(on);
  }
}

}  // namespace ui

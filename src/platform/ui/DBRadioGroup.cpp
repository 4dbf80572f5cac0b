// DBRadioGroup: buttons built from the items, checked from the field.
#include "platform/ui/DBRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "platform/ui/Port.h"

namespace ui {

// Presents one field's text as a choice among radio buttons whose group ids are the item indexes.
// A click goes through buttonClicked and store into the field, or into own_ without a data source.
// store ends in refresh, which reads value() back and checks the matching button. value_ holds
// what was last shown, so refresh emits valueChanged only on a difference.
DBRadioGroup::DBRadioGroup(QWidget* parent)
    : QGroupBox(parent),
      link_(new DataLink(this)),
      group_(new QButtonGroup(this)),
      grid_(new QGridLayout(this)) {
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
    guarded([this, id] { buttonClicked(id); });
  });
  link_->refresh = [this] { refresh(); };
}

void DBRadioGroup::setItems(const QStringList& captions) {
  items_ = captions;
  rebuild();
}

void DBRadioGroup::setValues(const QStringList& values) {
  values_ = values;
  refresh();
}

void DBRadioGroup::setColumns(int columns) {
  // At least one column, because rebuild divides by this number.
  columns_ = qMax(1, columns);
  rebuild();
}

QString DBRadioGroup::valueOf(int index) const {
  if (index < 0 || index >= items_.size()) return QString();
  // With three items and two values, index 2 falls back to its caption.
  return index < values_.size() ? values_[index] : items_[index];
}

QString DBRadioGroup::value() const {
  if (!link_->dataSource()) return own_;
  db::Field* f = link_->field();
  return f ? f->asString() : QString();
}

void DBRadioGroup::setValue(const QString& value) { store(value); }

// Stores into the field (or, unbound, keeps the value); false when refused.
bool DBRadioGroup::store(const QString& value) {
  if (!link_->dataSource()) {
    own_ = value;
  } else if (!link_->edit()) {
    // The click has already checked its button; this puts the mark back on the field's value.
    refresh();
    return false;
  } else {
    try {
      link_->field()->setAsString(value);
    } catch (...) {
      // The same restoring when the field rejects the text; the error then travels on to the
      // caller.
      refresh();
      throw;
    }
  }
  refresh();
  return true;
}

int DBRadioGroup::itemIndex() const { return group_->checkedId(); }

QRadioButton* DBRadioGroup::button(int index) const {
  return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

void DBRadioGroup::rebuild() {
  // Deleted buttons leave the group and the grid by themselves, so ids can start at 0 again.
  qDeleteAll(buttons_);
  buttons_.clear();
  const int count = int(items_.size());
  // Rounded up: 5 items in 2 columns give (5 + 1) / 2 = 3 rows, so item 3 lands in row 0 of column
  // 1.
  const int perColumn = (count + columns_ - 1) / columns_;
  for (int i = 0; i < count; ++i) {
    auto* b = new QRadioButton(items_[i], this);
    buttons_ << b;
    group_->addButton(b, i);
    grid_->addWidget(b, i % qMax(1, perColumn), i / qMax(1, perColumn));
  }
  // Unlike refresh, this takes over the value without emitting valueChanged.
  value_ = value();
  showValue(value_);
}

void DBRadioGroup::refresh() {
  const QString v = value();
  const bool changed = v != value_;
  value_ = v;
  showValue(v);
  if (changed) emit valueChanged(v);
}

void DBRadioGroup::showValue(const QString& value) {
  int index = -1;
  for (int i = 0; i < buttons_.size(); ++i)
    if (valueOf(i) == value) {
      // The first match wins when several items share a value.
      index = i;
      break;
    }
  if (index >= 0) {
    buttons_[index]->setChecked(true);
  } else if (QAbstractButton* checked = group_->checkedButton()) {
    // An exclusive group keeps one button checked; lift that for a moment.
    group_->setExclusive(false);
    checked->setChecked(false);
    group_->setExclusive(true);
  }
}

void DBRadioGroup::buttonClicked(int index) {
  if (readOnly_) {
    refresh();  // refused: back to the field's value
    return;
  }
  if (store(valueOf(index))) emit clicked();
}

}  // namespace ui

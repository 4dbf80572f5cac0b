// DBCheckBox: "J"/"N" in the field, a refused click changes nothing.
#include "platform/ui/DBCheckBox.h"

#include "platform/ui/Port.h"

namespace ui {

const QString DBCheckBox::kChecked = QStringLiteral("J");
const QString DBCheckBox::kUnchecked = QStringLiteral("N");

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent), link_(new DataLink(this)) {
  link_->refresh = [this] { refresh(); };
  refresh();
}

void DBCheckBox::refresh() {
  db::Field* f = link_->field();
  // Exactly "J", as the evaluation reads its flags: a box must not look ticked
  // for a value that counts as not set.
  setChecked(f && f->asString().trimmed() == kChecked);
}

// Runs before the box changes; storing here means the clicked() signal comes
// after the field holds the new value.
void DBCheckBox::nextCheckState() {
  guarded([this] {
    if (readOnly_ || !link_->edit()) {
      refresh();
      return;
    }
    const bool check = !isChecked();
    link_->field()->setAsString(check ? kChecked : kUnchecked);
    setChecked(check);
  });
}

}  // namespace ui

// DBEdit: field text in, typed text out at focus loss and before post.
#include "platform/ui/DBEdit.h"

#include <QValidator>

#include <optional>

#include "platform/ui/Port.h"

namespace ui {

namespace {

// Accepts only characters that can occur in a number; the field checks the
// whole text when it is stored.
class NumberCharsValidator : public QValidator {
 public:
  NumberCharsValidator(bool fraction, QObject* parent) : QValidator(parent), fraction_(fraction) {}
  State validate(QString& input, int&) const override {
    for (QChar c : input) {
      const bool ok = c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
                      (fraction_ && (c == QLatin1Char(',') || c == QLatin1Char('.') ||
                                     c == QLatin1Char('e') || c == QLatin1Char('E')));
      if (!ok) return Invalid;
    }
    return Acceptable;
  }

 private:
  bool fraction_;
};

// The field's column in the file (numbers have no size() of their own).
std::optional<dbf::FieldDef> columnDef(const db::Field& f) {
  if (f.column() < 0) return std::nullopt;
  const QList<dbf::FieldDef> defs = f.dataSet()->sourceFields();
  if (f.column() >= defs.size()) return std::nullopt;
  return defs[f.column()];
}

}  // namespace

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), link_(new DataLink(this)) {
  link_->refresh = [this] { refresh(); };
  link_->writePending = [this] { updateRecord(); };
  connect(this, &QLineEdit::textEdited, this, &DBEdit::typed);
  refresh();
}

void DBEdit::refresh() {
  refreshing_ = true;
  db::Field* f = link_->field();
  int width = 0;
  NumberMode mode = NumberMode::None;
  if (f) {
    const std::optional<dbf::FieldDef> def = columnDef(*f);
    if (f->kind() == db::FieldKind::Text)
      width = f->size();
    else if (f->kind() == db::FieldKind::Number && def)
      width = def->length;
    if (f->kind() == db::FieldKind::Number)
      mode = def && def->type == 'N' && def->decimals == 0 ? NumberMode::Whole : NumberMode::Fraction;
  }
  setMaxLength(width > 0 ? width : 32767);
  if (mode != numberMode_) {
    delete validator();
    setValidator(mode == NumberMode::None
                     ? nullptr
                     : new NumberCharsValidator(mode == NumberMode::Fraction, this));
    numberMode_ = mode;
  }
  setText(f ? f->asString() : QString());
  modified_ = false;
  refreshing_ = false;
}

void DBEdit::typed(const QString& text) {
  if (refreshing_) return;
  const int pos = cursorPosition();
  if (isReadOnly() || !link_->edit()) {
    refresh();  // refused: show the field again
    return;
  }
  // Entering edit state refreshes the edit; keep what was typed.
  if (this->text() != text) {
    refreshing_ = true;
    setText(text);
    refreshing_ = false;
    setCursorPosition(pos);
  }
  modified_ = true;
}

void DBEdit::updateRecord() {
  if (!modified_) return;
  db::Field* f = link_->field();
  if (!f || !link_->editing()) {
    modified_ = false;
    return;
  }
  f->setAsString(text());  // may throw for a text that is no number: text stays
  modified_ = false;
  refresh();
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  guarded([this] { updateRecord(); });
}

}  // namespace ui

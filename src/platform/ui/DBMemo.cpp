// DBMemo: memo text in and out, line breaks as CR LF in the field.
#include "platform/ui/DBMemo.h"


#include "platform/ui/Port.h"

namespace ui {

namespace {
// Field text passes through forDisplay into the edit and goes back through forField when
// updateRecord runs, on loss of focus or before a post. typed enters edit state first and puts the
// old text back when that is refused. Two flags keep the directions apart: refreshing_ mutes typed
// during the memo's own setPlainText, and modified_ marks typed text not yet stored.
QString forDisplay(QString s) {
  // The pair goes first: replacing single CRs first would turn "a\r\nb" into "a\n\nb".
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

QString forField(QString s) {
  s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return s;
}
}  // namespace

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), link_(new DataLink(this)) {
  link_->refresh = [this] { refresh(); };
  link_->writePending = [this] { updateRecord(); };
  connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::typed);
  refresh();
}

void DBMemo::refresh() {
  refreshing_ = true;
  db::Field* f = link_->field();
  const QString text = f ? forDisplay(f->asString()) : QString();
  // setPlainText resets cursor and undo history, so equal text is left alone.
  if (text != toPlainText()) setPlainText(text);
  modified_ = false;
  refreshing_ = false;
}

void DBMemo::typed() {
  if (refreshing_) return;
  const QString text = toPlainText();
  const int pos = textCursor().position();
  if (isReadOnly() || !link_->edit()) {
    refresh();
    return;
  }
  // Entering edit state refreshes the memo; keep what was typed.
  if (toPlainText() != text) {
    refreshing_ = true;
    setPlainText(text);
    QTextCursor c = textCursor();
    c.setPosition(qMin(pos, text.size()));
    setTextCursor(c);
    refreshing_ = false;
  }
  modified_ = true;
}

void DBMemo::updateRecord() {
  // Without typing the field stays untouched, so merely passing through the memo does not rewrite
  // its line breaks.
  if (!modified_) return;
  db::Field* f = link_->field();
  if (!f || !link_->editing()) {
    modified_ = false;
    return;
  }
  f->setAsString(forField(toPlainText()));
  modified_ = false;
  refresh();
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  guarded([this] { updateRecord(); });
}

}  // namespace ui

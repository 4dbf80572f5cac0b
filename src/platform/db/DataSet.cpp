// DataSet: cursor states, the storing rules and the notifications.
#include "platform/db/DataSet.h"

#include <QMetaObject>
#include <algorithm>

#include "platform/db/DataSource.h"

namespace db {

namespace {

bool sameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

const char* kindName(FieldKind k) {
  switch (k) {
    case FieldKind::Text: return "Text";
    case FieldKind::Number: return "Zahl";
    case FieldKind::Date: return "Datum";
    case FieldKind::Boolean: return "Logisch";
    case FieldKind::Memo: return "Memo";
    case FieldKind::Blob: return "BLOB";
    case FieldKind::Calculated: return "Berechnet";
  }
  return "";
}

bool compatible(FieldKind declared, FieldKind stored) {
  if (declared == stored) return true;
  // Memo and BLOB columns are both blocks in the memo file.
  const auto block = [](FieldKind k) { return k == FieldKind::Memo || k == FieldKind::Blob; };
  return block(declared) && block(stored);
}

}  // namespace

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet() {
  for (const auto& s : dataSources_)
    if (s) s->dataSet_ = nullptr;
}

// ---------------------------------------------------------------- opening

Field* DataSet::addField(const QString& name, FieldKind kind, int size) {
  if (isActive())
    throw DatabaseError(QStringLiteral("Feld '%1' kann bei geöffneter Datenmenge nicht angelegt werden.").arg(name));
  for (const auto& f : declared_)
    if (sameName(f->name(), name))
      throw DatabaseError(QStringLiteral("Feld '%1' ist doppelt vorhanden.").arg(name));
  declared_.push_back(std::unique_ptr<Field>(
      new Field(this, name, kind, kind == FieldKind::Text ? size : 0)));
  return declared_.back().get();
}

void DataSet::bindFields() {
  fields_.clear();
  dynamic_.clear();
  const auto columnOf = [this](const QString& name) {
    for (int c = 0; c < sourceFields_.size(); ++c)
      if (sameName(sourceFields_[c].name, name)) return c;
    return -1;
  };
  if (declared_.empty()) {
    for (int c = 0; c < sourceFields_.size(); ++c) {
      const dbf::FieldDef& d = sourceFields_[c];
      const FieldKind k = kindOfType(d.type);
      dynamic_.push_back(std::unique_ptr<Field>(new Field(this, d.name, k, k == FieldKind::Text ? d.length : 0)));
      dynamic_.back()->column_ = c;
    }
    for (const auto& f : dynamic_) fields_.append(f.get());
  } else {
    for (const auto& f : declared_) {
      if (f->isCalculated()) {
        f->column_ = -1;
      } else {
        const int c = columnOf(f->name());
        if (c < 0) throw DatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(f->name()));
        const FieldKind stored = kindOfType(sourceFields_[c].type);
        if (!compatible(f->kind(), stored))
          throw DatabaseError(QStringLiteral("Feld '%1': Typkonflikt (erwartet %2, gefunden %3)")
                                  .arg(f->name(), QLatin1String(kindName(f->kind())),
                                       QLatin1String(kindName(stored))));
        f->column_ = c;
      }
      fields_.append(f.get());
    }
  }
  for (int i = 0; i < fields_.size(); ++i) fields_[i]->index_ = i;
}

void DataSet::open() {
  if (isActive()) return;
  std::shared_ptr<RowSource> src = openSource();
  if (!src) throw DatabaseError(QStringLiteral("Die Datenmenge kann nicht geöffnet werden."));
  source_ = std::move(src);
  try {
    sourceFields_ = source_->fields();
    bindFields();
  } catch (...) {
    source_.reset();
    sourceFields_.clear();
    fields_.clear();
    dynamic_.clear();
    sourceClosed();
    throw;
  }
  seenGeneration_ = source_->generation();
  const int n = source_->rowCount();
  cur_ = n > 0 ? 0 : -1;
  curId_ = cur_ >= 0 ? source_->rowId(cur_) : -1;
  bof_ = true;
  eof_ = n == 0;
  modified_ = false;
  buffer_.clear();
  resetCalculated();
  setState(State::Browse);
  notifyDataSetChanged();
  scrolled();
}

void DataSet::close() {
  if (!isActive()) return;
  try {
    checkBrowseMode();
  } catch (...) {
    // The failure is reported; a table that cannot be closed would leave the
    // program unable to switch projects.
    cancel();
    shutDown();
    throw;
  }
  shutDown();
}

void DataSet::shutDown() {
  setState(State::Inactive);
  source_.reset();
  sourceFields_.clear();
  fields_.clear();
  for (const auto& f : declared_) f->column_ = -1;
  dynamic_.clear();
  buffer_.clear();
  calc_.clear();
  cur_ = -1;
  curId_ = -1;
  eof_ = bof_ = true;
  insertPos_ = -1;
  modified_ = false;
  sourceClosed();
  notifyDataSetChanged();
}

Field* DataSet::findField(const QString& name) const {
  for (Field* f : fields_)
    if (sameName(f->name(), name)) return f;
  if (!isActive())
    for (const auto& f : declared_)
      if (sameName(f->name(), name)) return f.get();
  return nullptr;
}

Field& DataSet::fieldByName(const QString& name) const {
  Field* f = findField(name);
  if (!f) throw DatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
  return *f;
}

QList<dbf::FieldDef> DataSet::sourceFields() const { return sourceFields_; }

void DataSet::requireActive() const {
  if (!isActive())
    throw DatabaseError(QStringLiteral("Die Operation ist bei einer geschlossenen Datenmenge nicht möglich."));
}

// ---------------------------------------------------------------- coherence

void DataSet::sync() const {
  if (!source_) return;
  const quint64 g = source_->generation();
  if (g == seenGeneration_) return;
  seenGeneration_ = g;
  const int n = source_->rowCount();
  const int r = cur_ >= 0 ? source_->rowOfId(curId_) : -1;
  if (n == 0) {
    cur_ = -1;
    eof_ = bof_ = true;
  } else if (cur_ >= 0) {
    cur_ = r >= 0 ? r : std::min(cur_, n - 1);
  } else {
    cur_ = 0;
    bof_ = true;
    eof_ = false;
  }
  // An edited record that vanished keeps its id, so post() can refuse it.
  if (r >= 0 || state_ != State::Edit) curId_ = cur_ >= 0 ? source_->rowId(cur_) : -1;
  if (!announcePending_) {
    announcePending_ = true;
    auto* self = const_cast<DataSet*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
          if (!self->announcePending_) return;
          self->announcePending_ = false;
          self->notifyDataSetChanged();
          self->notifyDataChange(nullptr);
        },
        Qt::QueuedConnection);
  }
}

void DataSet::syncAndAnnounce() {
  sync();
  if (announcePending_) {
    announcePending_ = false;
    notifyDataSetChanged();
  }
}

void DataSet::resync() {
  seenGeneration_ = source_ ? source_->generation() - 1 : 0;
  syncAndAnnounce();
  if (cur_ < 0) eof_ = bof_ = true;
  notifyDataChange(nullptr);
}

// ---------------------------------------------------------------- moving

int DataSet::recordCount() const {
  requireActive();
  sync();
  return source_->rowCount();
}

bool DataSet::isEmpty() const {
  if (!isActive()) return true;
  return state_ != State::Insert && recordCount() == 0;
}

int DataSet::recNo() const {
  if (!isActive() || state_ == State::Insert) return 0;
  sync();
  return cur_ + 1;
}

void DataSet::setRecNo(int recNo) {
  requireActive();
  checkBrowseMode();
  syncAndAnnounce();
  const int n = source_->rowCount();
  if (n == 0) return;
  cur_ = std::clamp(recNo - 1, 0, n - 1);
  curId_ = source_->rowId(cur_);
  bof_ = eof_ = false;
  resetCalculated();
  scrolled();
}

void DataSet::first() {
  requireActive();
  checkBrowseMode();
  syncAndAnnounce();
  const int n = source_->rowCount();
  cur_ = n > 0 ? 0 : -1;
  curId_ = cur_ >= 0 ? source_->rowId(cur_) : -1;
  bof_ = true;
  eof_ = n == 0;
  resetCalculated();
  scrolled();
}

void DataSet::last() {
  requireActive();
  checkBrowseMode();
  syncAndAnnounce();
  const int n = source_->rowCount();
  cur_ = n - 1;
  curId_ = cur_ >= 0 ? source_->rowId(cur_) : -1;
  eof_ = true;
  bof_ = n == 0;
  resetCalculated();
  scrolled();
}

int DataSet::moveBy(int distance) {
  requireActive();
  checkBrowseMode();
  syncAndAnnounce();
  const int n = source_->rowCount();
  if (n == 0) {
    eof_ = bof_ = true;
    return 0;
  }
  const int from = cur_ < 0 ? 0 : cur_;
  const long long target = static_cast<long long>(from) + distance;
  int to = int(std::clamp<long long>(target, 0, n - 1));
  eof_ = distance > 0 && target > n - 1;
  bof_ = distance < 0 && target < 0;
  if (distance == 0) eof_ = bof_ = false;
  const int moved = to - from;
  cur_ = to;
  curId_ = source_->rowId(cur_);
  if (moved != 0) {
    resetCalculated();
    scrolled();
  }
  return moved;
}

DataSet::Bookmark DataSet::bookmark() const {
  if (!isActive() || state_ == State::Insert) return -1;
  sync();
  return cur_ >= 0 ? curId_ : -1;
}

bool DataSet::bookmarkValid(Bookmark b) const {
  if (!isActive() || b < 0) return false;
  sync();
  return source_->rowOfId(b) >= 0;
}

void DataSet::gotoBookmark(Bookmark b) {
  requireActive();
  checkBrowseMode();
  syncAndAnnounce();
  const int r = b >= 0 ? source_->rowOfId(b) : -1;
  if (r < 0) throw DatabaseError(QStringLiteral("Datensatz nicht gefunden."));
  cur_ = r;
  curId_ = b;
  eof_ = bof_ = false;
  resetCalculated();
  scrolled();
}

// ---------------------------------------------------------------- changing

bool DataSet::canModify() const { return isActive() && source_->isEditable(); }

void DataSet::checkBrowseMode() {
  if (state_ != State::Edit && state_ != State::Insert) return;
  writePending();
  if (state_ != State::Edit && state_ != State::Insert) return;
  if (modified_)
    post();
  else
    cancel();
}

void DataSet::edit() {
  requireActive();
  if (state_ == State::Edit || state_ == State::Insert) return;
  syncAndAnnounce();
  if (source_->rowCount() == 0) {
    insert();
    return;
  }
  if (!source_->isEditable())
    throw DatabaseError(QStringLiteral("Die Datenmenge kann nicht verändert werden."));
  buffer_ = source_->row(cur_);
  modified_ = false;
  setState(State::Edit);
}

void DataSet::insert() { startInsert(false); }
void DataSet::append() { startInsert(true); }

void DataSet::startInsert(bool atEnd) {
  requireActive();
  checkBrowseMode();
  syncAndAnnounce();
  if (!source_->isEditable())
    throw DatabaseError(QStringLiteral("Die Datenmenge kann nicht verändert werden."));
  if (beforeInsert_) beforeInsert_(*this);
  const int n = source_->rowCount();
  buffer_ = QList<QVariant>(sourceFields_.size());
  resetCalculated();
  modified_ = false;
  insertPos_ = atEnd || cur_ < 0 ? n : cur_;
  eof_ = bof_ = false;
  setState(State::Insert);
  notifyDataSetChanged();
  if (afterInsert_) afterInsert_(*this);
  scrolled();
}

void DataSet::post() {
  if (state_ != State::Edit && state_ != State::Insert) throw NotEditingError();
  writePending();
  if (state_ != State::Edit && state_ != State::Insert) throw NotEditingError();
  // The record under an edit may have been deleted through another cursor;
  // writing the buffer over whatever row took its place would corrupt it.
  if (state_ == State::Edit && (curId_ < 0 || source_->rowOfId(curId_) < 0))
    throw DatabaseError(QStringLiteral("Der Datensatz wurde inzwischen gelöscht."));
  sync();
  if (state_ == State::Insert) {
    const int r = source_->appendRow(buffer_);
    cur_ = r;
    insertPos_ = -1;
  } else {
    source_->updateRow(cur_, buffer_);
  }
  seenGeneration_ = source_->generation();
  curId_ = source_->rowId(cur_);
  buffer_.clear();
  modified_ = false;
  eof_ = bof_ = false;
  setState(State::Browse);
  notifyDataSetChanged();
  notifyDataChange(nullptr);
  if (afterPost_) afterPost_(*this);
}

void DataSet::cancel() {
  if (state_ != State::Edit && state_ != State::Insert) return;
  const bool wasInsert = state_ == State::Insert;
  buffer_.clear();
  modified_ = false;
  insertPos_ = -1;
  resetCalculated();
  setState(State::Browse);
  syncAndAnnounce();
  if (wasInsert) {
    if (cur_ < 0) eof_ = bof_ = true;
    notifyDataSetChanged();
    scrolled();
  } else {
    notifyDataChange(nullptr);
  }
}

void DataSet::deleteRecord() {
  requireActive();
  if (state_ == State::Insert) {
    cancel();
    return;
  }
  syncAndAnnounce();
  if (source_->rowCount() == 0)
    throw DatabaseError(QStringLiteral("Die Operation ist bei einer leeren Datenmenge nicht möglich."));
  if (!source_->isEditable())
    throw DatabaseError(QStringLiteral("Die Datenmenge kann nicht verändert werden."));
  if (state_ == State::Edit) {
    buffer_.clear();
    modified_ = false;
    setState(State::Browse);
  }
  source_->deleteRow(cur_);
  seenGeneration_ = source_->generation();
  const int n = source_->rowCount();
  cur_ = n == 0 ? -1 : std::min(cur_, n - 1);
  curId_ = cur_ >= 0 ? source_->rowId(cur_) : -1;
  eof_ = bof_ = n == 0;
  resetCalculated();
  notifyDataSetChanged();
  scrolled();
}

void DataSet::refresh() {
  requireActive();
  checkBrowseMode();
  seenGeneration_ = source_->generation() - 1;  // force a re-read
  sync();
  announcePending_ = false;
  if (cur_ < 0) eof_ = bof_ = true;
  notifyDataSetChanged();
  notifyDataChange(nullptr);
}

// ---------------------------------------------------------------- values

QVariant DataSet::fieldValue(const Field& f) const {
  requireActive();
  if (f.isCalculated()) return f.index() >= 0 && f.index() < calc_.size() ? calc_[f.index()] : QVariant();
  if (state_ == State::Edit || state_ == State::Insert) return buffer_.value(f.column());
  sync();
  if (cur_ < 0) return QVariant();
  return source_->value(cur_, f.column());
}

QString DataSet::fieldText(const Field& f) const {
  requireActive();
  if (f.isCalculated() || state_ == State::Edit || state_ == State::Insert) return f.textOf(fieldValue(f));
  sync();
  if (cur_ < 0) return QString();
  return source_->text(cur_, f.column());
}

void DataSet::setFieldValue(Field& f, const QVariant& v) {
  requireActive();
  if (f.isCalculated()) {
    if (calc_.size() < fields_.size()) calc_.resize(fields_.size());
    calc_[f.index()] = v;
    notifyDataChange(&f);
    return;
  }
  if (state_ != State::Edit && state_ != State::Insert) throw NotEditingError();
  buffer_[f.column()] = v;
  modified_ = true;
  notifyDataChange(&f);
}

// Values past the list's end read as empty, so emptying it (keeping its
// storage) is enough: no allocation per record moved.
void DataSet::resetCalculated() {
  if (!calc_.isEmpty()) calc_.clear();
}

// ---------------------------------------------------------------- grids

int DataSet::displayRowCount() const {
  if (!isActive()) return 0;
  return recordCount() + (state_ == State::Insert ? 1 : 0);
}

int DataSet::currentDisplayRow() const {
  if (!isActive()) return -1;
  if (state_ == State::Insert) return insertPos_;
  sync();
  return cur_;
}

int DataSet::sourceRowOfDisplay(int displayRow) const {
  if (state_ == State::Insert) {
    if (displayRow == insertPos_) return -2;
    if (displayRow > insertPos_) return displayRow - 1;
  }
  return displayRow;
}

QVariant DataSet::displayValue(int displayRow, int fieldIndex) const {
  if (!isActive() || fieldIndex < 0 || fieldIndex >= fields_.size() || displayRow < 0) return QVariant();
  sync();
  const Field& f = *fields_[fieldIndex];
  const int r = sourceRowOfDisplay(displayRow);
  if (r == -2) return f.isCalculated() ? calc_.value(fieldIndex) : buffer_.value(f.column());
  if (r >= source_->rowCount()) return QVariant();
  if (f.isCalculated()) return r == cur_ ? calc_.value(fieldIndex) : QVariant();
  if (state_ == State::Edit && r == cur_) return buffer_.value(f.column());
  return source_->value(r, f.column());
}

QString DataSet::displayText(int displayRow, int fieldIndex) const {
  if (fieldIndex < 0 || fieldIndex >= fields_.size()) return QString();
  return fields_[fieldIndex]->textOf(displayValue(displayRow, fieldIndex));
}

void DataSet::moveToDisplayRow(int displayRow) {
  requireActive();
  if (displayRow == currentDisplayRow()) return;
  int r = sourceRowOfDisplay(displayRow);
  if (r == -2) return;
  // Settling the pending record appends it at the end at most, so the stored
  // rows keep their numbers.
  checkBrowseMode();
  syncAndAnnounce();
  const int n = source_->rowCount();
  if (n == 0) return;
  r = std::clamp(r, 0, n - 1);
  if (r == cur_) return;
  cur_ = r;
  curId_ = source_->rowId(cur_);
  bof_ = eof_ = false;
  resetCalculated();
  scrolled();
}

// ---------------------------------------------------------------- notifications

void DataSet::setState(State s) {
  if (state_ == s) return;
  state_ = s;
  if (disableCount_ > 0) {
    changedWhileDisabled_ = true;
    return;
  }
  emit stateChanged(s);
}

void DataSet::scrolled() {
  notifyDataChange(nullptr);
  if (afterScroll_) afterScroll_(*this);
}

void DataSet::notifyDataChange(Field* f) {
  if (disableCount_ > 0) {
    changedWhileDisabled_ = true;
    return;
  }
  emit dataChange(f);
}

void DataSet::notifyDataSetChanged() {
  if (disableCount_ > 0) {
    changedWhileDisabled_ = true;
    return;
  }
  emit dataSetChanged();
}

void DataSet::disableControls() { ++disableCount_; }

void DataSet::enableControls() {
  if (disableCount_ == 0) return;
  if (--disableCount_ > 0 || !changedWhileDisabled_) return;
  changedWhileDisabled_ = false;
  emit stateChanged(state_);
  emit dataSetChanged();
  emit dataChange(nullptr);
}

void DataSet::writePending() {
  const auto sources = dataSources_;  // a writer may detach its source
  for (const auto& s : sources)
    if (s) s->writePending();
}

}  // namespace db

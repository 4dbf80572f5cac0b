// A cursor over a RowSource with the states and rules of the old table and
// query components, on which every form relies.
//
// States: Inactive (closed), Browse, Edit (the current record is changed in a
// buffer), Insert (a new record exists only in the buffer until post).
//
// Moving: first/next/prior/last/moveBy. After next past the end the last
// record stays current and eof() is true; prior before the first keeps the
// first and sets bof(). An empty dataset has eof() and bof() both true.
//
// Storing (the rules the result tables and dialogs depend on):
//  - post() stores the buffer (an unchanged new record is stored as an empty
//    record); outside Edit or Insert it raises NotEditingError.
//  - append()/insert() and every move first settle the pending record: a
//    changed one is posted, an unchanged one dropped (checkBrowseMode).
//  - edit() on an empty dataset inserts a record instead.
//  - cancel() drops the buffer; deleteRecord() in Insert state cancels.
//  - close() settles the pending record like a move, so nothing typed is
//    lost; if that post fails the record is dropped, the dataset closes all
//    the same and the error passes on.
// Before storing, every DataSource on the dataset lets its controls write
// their pending text (DataSource::addPendingWriter).
//
// Events (std::function, may throw; one handler each):
//   beforeInsert  before a new record exists; a throw refuses the insert
//   afterInsert   the new record is in Insert state; fields set here count
//                 as changes, nothing is posted
//   afterPost, afterScroll (after open, moves, post, cancel, delete)
// Notifications for controls are Qt signals (relayed by DataSource); they are
// held back between disableControls() and the matching enableControls(), which
// then sends one dataSetChanged().
//
// Persistent fields: declare them with addField() while closed; open() binds
// them to the source's columns by name (ASCII case-insensitive) and fails with
// a DatabaseError naming a missing field or one of another kind. With
// declarations only the declared fields exist; a calculated declaration
// shadows a source column of the same name. Without declarations open() makes
// one dynamic field per source column (deleted at close).
//
// Coherence: a change made through another cursor or SQL is seen at the next
// read, move or refresh(): the dataset compares the source's generation and
// re-finds its current row. A change found during a plain read is announced by
// a queued dataSetChanged(), so views never see counts change under them.
//
// Grids read any row without moving the cursor through the display* calls:
// display rows are the stored rows plus, in Insert state, the pending new row
// at currentDisplayRow().
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/RowSource.h"

namespace db {

class DataSource;

class DataSet : public QObject {
  Q_OBJECT

 public:
  enum class State { Inactive, Browse, Edit, Insert };
  Q_ENUM(State)
  using Event = std::function<void(DataSet&)>;
  using Bookmark = qint64;  // -1: none

  explicit DataSet(QObject* parent = nullptr);
  ~DataSet() override;

  // Opening and closing.
  void open();
  void close();
  bool isActive() const { return state_ != State::Inactive; }
  void setActive(bool active) { active ? open() : close(); }
  State state() const { return state_; }

  // Persistent fields (only while closed). The returned field lives as long
  // as the dataset. kind Calculated ignores size.
  Field* addField(const QString& name, FieldKind kind, int size = 0);

  // Fields of the open dataset (declared or dynamic), in order.
  int fieldCount() const { return int(fields_.size()); }
  Field* field(int i) const { return fields_.at(i); }
  const QList<Field*>& fields() const { return fields_; }
  // ASCII case-insensitive. findField gives nullptr when missing (also when
  // closed, except for declared fields); fieldByName raises DatabaseError
  // "Feld 'X' nicht gefunden".
  Field* findField(const QString& name) const;
  Field& fieldByName(const QString& name) const;
  // The source's columns while open (all of them, also undeclared ones).
  QList<dbf::FieldDef> sourceFields() const;
  // The rows behind the cursor; nullptr while closed.
  RowSource* rowSource() const { return source_.get(); }

  // Moving.
  void first();
  void last();
  void next() { moveBy(1); }
  void prior() { moveBy(-1); }
  int moveBy(int distance);  // returns how far it moved
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool isEmpty() const;
  int recordCount() const;
  int recNo() const;  // 1-based position of the current record; 0 when none
  void setRecNo(int recNo);

  Bookmark bookmark() const;
  bool bookmarkValid(Bookmark b) const;
  void gotoBookmark(Bookmark b);  // DatabaseError when the record is gone

  // Changing.
  void edit();
  void insert();
  void append();
  void post();
  void cancel();
  void deleteRecord();
  void checkBrowseMode();  // settle a pending record as a move does
  bool isModified() const { return modified_; }
  bool canModify() const;
  void refresh();

  // Notifications to controls.
  void disableControls();
  void enableControls();
  bool controlsDisabled() const { return disableCount_ > 0; }

  void setBeforeInsert(Event e) { beforeInsert_ = std::move(e); }
  void setAfterInsert(Event e) { afterInsert_ = std::move(e); }
  void setAfterPost(Event e) { afterPost_ = std::move(e); }
  void setAfterScroll(Event e) { afterScroll_ = std::move(e); }

  // Rows for grids (see above). displayValue and displayText give null / ""
  // for a row out of range.
  int displayRowCount() const;
  int currentDisplayRow() const;  // -1 when there is no record
  QVariant displayValue(int displayRow, int fieldIndex) const;
  QString displayText(int displayRow, int fieldIndex) const;
  void moveToDisplayRow(int displayRow);

 signals:
  void stateChanged(db::DataSet::State state);
  // nullptr: the current record moved or was re-read; else that field changed.
  void dataChange(db::Field* field);
  // Opened, closed, rows added or removed, refreshed.
  void dataSetChanged();

 protected:
  // Subclasses supply the rows; openSource may raise DatabaseError.
  virtual std::shared_ptr<RowSource> openSource() = 0;
  virtual void sourceClosed() {}
  // For subclasses that change the rows behind the cursor (empty table).
  void resync();

 private:
  friend class Field;
  friend class DataSource;

  QVariant fieldValue(const Field& f) const;
  QString fieldText(const Field& f) const;  // Field::textOf(fieldValue(f))
  void setFieldValue(Field& f, const QVariant& v);
  void requireActive() const;
  void sync() const;          // silent: adopt a new source generation
  void syncAndAnnounce();     // sync, announcing a change at once
  void bindFields();
  void shutDown();
  void startInsert(bool atEnd);
  void setState(State s);
  void scrolled();            // afterScroll + dataChange(nullptr)
  void writePending();        // controls' pending text
  void resetCalculated();
  void notifyDataChange(Field* f);
  void notifyDataSetChanged();
  int sourceRowOfDisplay(int displayRow) const;

  State state_ = State::Inactive;
  std::shared_ptr<RowSource> source_;
  QList<dbf::FieldDef> sourceFields_;
  std::vector<std::unique_ptr<Field>> declared_;
  std::vector<std::unique_ptr<Field>> dynamic_;
  QList<Field*> fields_;

  mutable int cur_ = -1;           // current source row, -1 when empty
  mutable qint64 curId_ = -1;
  mutable quint64 seenGeneration_ = 0;
  mutable bool announcePending_ = false;
  mutable bool eof_ = true;
  mutable bool bof_ = true;
  int insertPos_ = -1;             // display row of the pending new record
  QList<QVariant> buffer_;         // Edit/Insert: the record's source columns
  QList<QVariant> calc_;           // calculated values of the current record
  bool modified_ = false;
  int disableCount_ = 0;
  bool changedWhileDisabled_ = false;

  QList<QPointer<DataSource>> dataSources_;
  Event beforeInsert_, afterInsert_, afterPost_, afterScroll_;
};

// Holds back a dataset's notifications to its controls for one scope, also
// when the scope is left by an error.
class ControlsDisabled {
 public:
  explicit ControlsDisabled(DataSet& d) : d_(d) { d_.disableControls(); }
  ~ControlsDisabled() { d_.enableControls(); }
  ControlsDisabled(const ControlsDisabled&) = delete;
  ControlsDisabled& operator=(const ControlsDisabled&) = delete;

 private:
  DataSet& d_;
};

}  // namespace db

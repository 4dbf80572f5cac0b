// Connects a dataset to data-aware controls.
//
// Controls listen to the signals (relayed from the dataset, held back while
// its controls are disabled) and write through the dataset's fields. Before a
// control changes a field it calls edit(), which puts a browsing dataset into
// edit state (on an empty dataset: inserts a record, whose afterInsert and
// dataChange(nullptr) run before edit() returns). A control that keeps typed
// text of its own registers a pending writer: the dataset calls it before
// every post, so the text is stored with the record.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/db/DataSet.h"

namespace db {

class DataSource : public QObject {
  Q_OBJECT

 public:
  explicit DataSource(QObject* parent = nullptr);
  ~DataSource() override;

  DataSet* dataSet() const { return dataSet_; }
  void setDataSet(DataSet* ds);

  // When false, edit() does not change the dataset's state.
  bool autoEdit() const { return autoEdit_; }
  void setAutoEdit(bool on) { autoEdit_ = on; }
  DataSet::State state() const;

  // Browse -> edit (or insert on an empty dataset) when autoEdit is on.
  // Returns whether the dataset is in Edit or Insert state afterwards.
  bool edit();

  // `write` stores the control's pending text into its field; it is dropped
  // when `control` is destroyed.
  void addPendingWriter(QObject* control, std::function<void()> write);
  void removePendingWriter(QObject* control);

 signals:
  // nullptr: the current record moved or was re-read; else that field changed.
  void dataChange(db::Field* field);
  void stateChanged(db::DataSet::State state);
  // Opened, closed, rows added or removed, refreshed, or another dataset set.
  void dataSetChanged();

 private:
  friend class DataSet;
  void writePending();

  QPointer<DataSet> dataSet_;
  bool autoEdit_ = true;
  struct Writer {
    QPointer<QObject> control;
    std::function<void()> write;
  };
  std::vector<Writer> writers_;
};

}  // namespace db

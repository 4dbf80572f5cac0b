// DataSource: relays a dataset's notifications to its controls.
#include "platform/db/DataSource.h"

#include <algorithm>

namespace db {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource() { setDataSet(nullptr); }

void DataSource::setDataSet(DataSet* ds) {
  if (dataSet_ == ds) return;
  if (dataSet_) {
    dataSet_->dataSources_.removeAll(QPointer<DataSource>(this));
    disconnect(dataSet_, nullptr, this, nullptr);
  }
  dataSet_ = ds;
  if (ds) {
    ds->dataSources_.append(QPointer<DataSource>(this));
    connect(ds, &DataSet::dataChange, this, &DataSource::dataChange);
    connect(ds, &DataSet::stateChanged, this, &DataSource::stateChanged);
    connect(ds, &DataSet::dataSetChanged, this, &DataSource::dataSetChanged);
  }
  emit dataSetChanged();
  emit stateChanged(state());
  emit dataChange(nullptr);
}

DataSet::State DataSource::state() const {
  return dataSet_ ? dataSet_->state() : DataSet::State::Inactive;
}

bool DataSource::edit() {
  if (!dataSet_) return false;
  if (autoEdit_ && dataSet_->state() == DataSet::State::Browse) dataSet_->edit();
  const DataSet::State s = dataSet_->state();
  return s == DataSet::State::Edit || s == DataSet::State::Insert;
}

void DataSource::addPendingWriter(QObject* control, std::function<void()> write) {
  removePendingWriter(control);
  writers_.push_back({QPointer<QObject>(control), std::move(write)});
}

void DataSource::removePendingWriter(QObject* control) {
  writers_.erase(std::remove_if(writers_.begin(), writers_.end(),
                                [control](const Writer& w) { return !w.control || w.control == control; }),
                 writers_.end());
}

void DataSource::writePending() {
  const auto writers = writers_;  // a writer may register or remove writers
  for (const Writer& w : writers)
    if (w.control && w.write) w.write();
}

}  // namespace db

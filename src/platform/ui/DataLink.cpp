// DataLink: signals of the data source to the control's refresh.
#include "platform/ui/DataLink.h"

namespace ui {

// Connects a control to a data source: the source's signals end in the control's refresh, and its
// pending-writer entry ends in writePending. setDataSource moves both from the old source to the
// new one. Dataset and field are looked up afresh on each call, and a closed dataset counts as
// none.
DataLink::DataLink(QObject* control) : QObject(control), control_(control) {}

DataLink::~DataLink() {
  // The registered writer captures this link, so it has to go before the link does.
  if (source_) source_->removePendingWriter(control_);
}

void DataLink::setDataSource(db::DataSource* source) {
  if (source == source_) return;
  for (const auto& c : connections_) disconnect(c);
  connections_.clear();
  if (source_) source_->removePendingWriter(control_);
  source_ = source;
  if (source_) {
    // destroyed is queued, so its refresh runs once source_ is null and field() gives nullptr.
    connections_ << connect(source_, &db::DataSource::dataChange, this, &DataLink::changed)
                 << connect(source_, &db::DataSource::stateChanged, this, &DataLink::callRefresh)
                 << connect(source_, &db::DataSource::dataSetChanged, this, &DataLink::callRefresh)
                 << connect(source_, &QObject::destroyed, this, &DataLink::callRefresh,
                            Qt::QueuedConnection);
    // writePending is read at call time, so the control may set it after binding.
    source_->addPendingWriter(control_, [this] {
      if (writePending) writePending();
    });
  }
  callRefresh();
}

void DataLink::setDataField(const QString& name) {
  if (name == fieldName_) return;
  fieldName_ = name;
  callRefresh();
}

db::DataSet* DataLink::dataSet() const {
  if (!source_) return nullptr;
  db::DataSet* ds = source_->dataSet();
  return ds && ds->isActive() ? ds : nullptr;
}

db::Field* DataLink::field() const {
  db::DataSet* ds = dataSet();
  return ds && !fieldName_.isEmpty() ? ds->findField(fieldName_) : nullptr;
}

bool DataLink::editing() const {
  db::DataSet* ds = dataSet();
  return ds && (ds->state() == db::DataSet::State::Edit || ds->state() == db::DataSet::State::Insert);
}

bool DataLink::canModify() const {
  db::DataSet* ds = dataSet();
  return ds && field() && ds->canModify();
}

bool DataLink::edit() { return canModify() && source_->edit(); }

void DataLink::changed(db::Field* f) {
  // A null field stands for a change not limited to one field, so it refreshes too.
  if (!f || f == field()) callRefresh();
}

void DataLink::callRefresh() {
  if (refresh) refresh();
}

}  // namespace ui

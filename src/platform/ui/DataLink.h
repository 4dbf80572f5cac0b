// DataLink: how a data-aware control hangs on a data source.
//
// The control owns one link. The link follows the data source's signals and
// calls `refresh` whenever what the control shows may have changed: the
// record moved or was re-read, the dataset opened, closed or changed state,
// or the control's own field changed. A control that keeps typed text of its
// own sets `writePending`; the dataset calls it before every post.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/db/DataSource.h"

namespace ui {

class DataLink : public QObject {
  Q_OBJECT
 public:
  explicit DataLink(QObject* control);
  ~DataLink() override;

  db::DataSource* dataSource() const { return source_; }
  void setDataSource(db::DataSource* source);
  const QString& dataField() const { return fieldName_; }
  void setDataField(const QString& name);

  // The open dataset, else nullptr.
  db::DataSet* dataSet() const;
  // The bound field of the open dataset, else nullptr.
  db::Field* field() const;
  bool editing() const;
  // The dataset can take a change of the bound field (open, writable,
  // the field a stored one or calculated).
  bool canModify() const;
  // Enters edit state through the data source (inserts on an empty dataset).
  bool edit();

  std::function<void()> refresh;
  std::function<void()> writePending;

 private:
  void changed(db::Field* field);
  void callRefresh();

  QObject* control_;
  QPointer<db::DataSource> source_;
  QString fieldName_;
  QList<QMetaObject::Connection> connections_;
};

}  // namespace ui

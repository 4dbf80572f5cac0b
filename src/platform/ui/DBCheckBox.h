// DBCheckBox: a check box over a field that holds "J" (checked) or "N".
//
// Any other content shows unchecked and stays as it is until the person
// clicks; a click enters edit state and stores "J" or "N" at once. A dataset
// that cannot be changed refuses the click.
#pragma once

#include <QCheckBox>

#include "platform/ui/DataLink.h"

namespace ui {

class DBCheckBox : public QCheckBox {
  Q_OBJECT
  Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

 public:
  explicit DBCheckBox(QWidget* parent = nullptr);

  db::DataSource* dataSource() const { return link_->dataSource(); }
  void setDataSource(db::DataSource* source) { link_->setDataSource(source); }
  QString dataField() const { return link_->dataField(); }
  void setDataField(const QString& name) { link_->setDataField(name); }
  db::Field* field() const { return link_->field(); }
  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }

  static const QString kChecked;    // "J"
  static const QString kUnchecked;  // "N"

 protected:
  void nextCheckState() override;

 private:
  void refresh();

  DataLink* link_;
  bool readOnly_ = false;
};

}  // namespace ui

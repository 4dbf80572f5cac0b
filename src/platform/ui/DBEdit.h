// DBEdit: a one-line edit of one field of the current record.
//
// Shows the field's text; typing puts the dataset into edit state (a dataset
// that cannot be changed refuses the typing). The typed text goes into the
// field when the edit loses the focus or the record is posted. The length is
// limited to the field's width; a number field takes only the characters of
// a number (the field itself checks the whole text when it is stored).
#pragma once

#include <QLineEdit>

#include "platform/ui/DataLink.h"

namespace ui {

class DBEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

 public:
  explicit DBEdit(QWidget* parent = nullptr);

  db::DataSource* dataSource() const { return link_->dataSource(); }
  void setDataSource(db::DataSource* source) { link_->setDataSource(source); }
  QString dataField() const { return link_->dataField(); }
  void setDataField(const QString& name) { link_->setDataField(name); }
  db::Field* field() const { return link_->field(); }

  // Typed text not yet stored in the field.
  bool isModified() const { return modified_; }
  // Stores typed text in the field now (what leaving the edit does).
  void updateRecord();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void refresh();
  void typed(const QString& text);

  enum class NumberMode { None, Whole, Fraction };
  DataLink* link_;
  NumberMode numberMode_ = NumberMode::None;
  bool modified_ = false;
  bool refreshing_ = false;
};

}  // namespace ui

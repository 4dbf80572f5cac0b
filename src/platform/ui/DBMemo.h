// DBMemo: a multi-line edit of a memo (or text) field of the current record.
//
// Like DBEdit: typing enters edit state, the text is stored when the memo
// loses the focus or the record is posted. Lines are stored with CR LF, as
// the memo files of the project always had them.
#pragma once

#include <QPlainTextEdit>

#include "platform/ui/DataLink.h"

namespace ui {

class DBMemo : public QPlainTextEdit {
  Q_OBJECT
  Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

 public:
  explicit DBMemo(QWidget* parent = nullptr);

  db::DataSource* dataSource() const { return link_->dataSource(); }
  void setDataSource(db::DataSource* source) { link_->setDataSource(source); }
  QString dataField() const { return link_->dataField(); }
  void setDataField(const QString& name) { link_->setDataField(name); }
  db::Field* field() const { return link_->field(); }

  bool isModified() const { return modified_; }
  void updateRecord();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void refresh();
  void typed();

  DataLink* link_;
  bool modified_ = false;
  bool refreshing_ = false;
};

}  // namespace ui

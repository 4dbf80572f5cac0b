// DBRadioGroup: a group of radio buttons over one field.
//
// Item i shows caption items()[i] and stands for the stored value values()[i]
// (its caption when values() is shorter). The item whose value equals the
// field's text is checked; none is when no value matches. A click enters edit
// state and stores the item's value; clicked() follows once the field holds
// it. The items may be replaced at run time; the values stay. Items are laid
// out in columns() columns, filled top to bottom.
#pragma once

#include <QGroupBox>
#include <QStringList>

#include "platform/ui/DataLink.h"

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace ui {

class DBRadioGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
  Q_PROPERTY(QStringList items READ items WRITE setItems)
  Q_PROPERTY(QStringList values READ values WRITE setValues)
  Q_PROPERTY(int columns READ columns WRITE setColumns)
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

 public:
  explicit DBRadioGroup(QWidget* parent = nullptr);

  db::DataSource* dataSource() const { return link_->dataSource(); }
  void setDataSource(db::DataSource* source) { link_->setDataSource(source); }
  QString dataField() const { return link_->dataField(); }
  void setDataField(const QString& name) { link_->setDataField(name); }
  db::Field* field() const { return link_->field(); }

  const QStringList& items() const { return items_; }
  void setItems(const QStringList& captions);
  const QStringList& values() const { return values_; }
  void setValues(const QStringList& values);
  int columns() const { return columns_; }
  void setColumns(int columns);
  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }

  // The stored value of item i.
  QString valueOf(int index) const;
  // The current value: the field's text with a data source (empty while it
  // is closed), else the last one set.
  QString value() const;
  // Enters edit state and stores `value` in the field (unbound: keeps it);
  // raises the dataset's error when the field cannot take it.
  void setValue(const QString& value);
  // The checked item, -1 when none.
  int itemIndex() const;
  QRadioButton* button(int index) const;

 signals:
  // A click has stored its item's value.
  void clicked();
  // The value shown changed (click, setValue, another record).
  void valueChanged(const QString& value);

 private:
  void rebuild();
  void refresh();
  void showValue(const QString& value);
  void buttonClicked(int index);
  bool store(const QString& value);

  DataLink* link_;
  QButtonGroup* group_;
  QGridLayout* grid_;
  QList<QRadioButton*> buttons_;
  QStringList items_;
  QStringList values_;
  QString value_;  // the value shown
  QString own_;    // the value without a data source
  int columns_ = 1;
  bool readOnly_ = false;
};

}  // namespace ui

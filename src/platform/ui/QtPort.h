// QtPort: the real port, with Qt's message boxes and file dialogs.
#pragma once

#include <QPointer>

#include "platform/ui/Port.h"

namespace ui {

class HelpWindow;

class QtPort : public Port {
 public:
  QtPort();
  ~QtPort() override;

  void information(const QString& text) override;
  bool confirm(const QString& text) override;
  void error(const QString& text) override;
  std::optional<QString> chooseFolder(const QString& title, const QString& start) override;
  int runModal(QDialog& dialog) override;
  void setHourglass(bool on) override;
  void showHelpContents() override;
  void showHelpSearch(const QString& keyword) override;
  void showHelpContext(int context) override;
  StartResult startProgram(const QString& program, const QStringList& args,
                           const QString& workingDir) override;

 protected:
  std::optional<QString> pickOpenFile(const FileDialogOptions& options) override;
  std::optional<QString> pickSaveFile(const FileDialogOptions& options) override;

 private:
  std::optional<QString> pickFile(const FileDialogOptions& options, bool save);
  HelpWindow* helpWindow();  // nullptr (after an error box) when the file is missing

  bool hourglass_ = false;
  QPointer<HelpWindow> help_;
};

}  // namespace ui

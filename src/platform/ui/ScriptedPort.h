// ScriptedPort: the port for tests.
//
// Questions are answered from a script, in order: confirm boxes, file and
// folder dialogs and program starts share one queue, so a test also checks the
// order in which the code asks; modal runs are answered per dialog objectName.
// Everything shown is recorded with its kind and text. A question the script
// does not answer, or answers with the wrong kind, throws ScriptError (guarded()
// lets it pass, so it fails the test) and is kept in failures().
//
// The constructor installs the port, the destructor puts back the one before.
#pragma once

#include <QList>
#include <QMap>

#include <deque>
#include <stdexcept>
#include <variant>

#include "platform/ui/Port.h"

namespace ui {

class ScriptError : public std::logic_error {
 public:
  explicit ScriptError(const QString& what) : std::logic_error(what.toStdString()) {}
};

class ScriptedPort : public Port {
 public:
  enum class Kind {
    Information,
    Confirm,
    Error,
    OpenFile,      // text: the dialog's title
    SaveFile,      // text: the dialog's title
    ChooseFolder,  // text: the title
    Modal,         // text: the dialog's objectName
    HelpContents,  // text: empty
    HelpSearch,    // text: the keyword
    HelpContext,   // text: the context number
    Start,         // text: the program
  };
  struct Shown {
    Kind kind;
    QString text;
  };
  struct Start {
    QString program;
    QStringList args;
    QString workingDir;
  };

  ScriptedPort();
  ~ScriptedPort() override;
  ScriptedPort(const ScriptedPort&) = delete;
  ScriptedPort& operator=(const ScriptedPort&) = delete;

  // The script.
  void answerConfirm(bool yes);
  void answerOpenFile(std::optional<QString> path);  // nullopt: cancelled
  void answerSaveFile(std::optional<QString> path);
  void answerFolder(std::optional<QString> path);
  void answerStart(StartResult result);
  void answerModal(const QString& objectName, int result);
  // The handler may fill the dialog's controls before it returns the result.
  void answerModal(const QString& objectName, std::function<int(QDialog&)> handler);

  // What happened.
  const QList<Shown>& shown() const { return shown_; }
  QStringList texts(Kind kind) const;
  const QList<FileDialogOptions>& fileDialogs() const { return fileDialogs_; }
  const QList<Start>& starts() const { return starts_; }
  const QStringList& failures() const { return failures_; }
  bool hourglass() const { return hourglass_; }
  // Answers still waiting in the script (queue and modal runs).
  int pendingAnswers() const;
  void clearShown() { shown_.clear(); }

  void information(const QString& text) override;
  bool confirm(const QString& text) override;
  void error(const QString& text) override;
  std::optional<QString> chooseFolder(const QString& title, const QString& start) override;
  int runModal(QDialog& dialog) override;
  void setHourglass(bool on) override { hourglass_ = on; }
  void showHelpContents() override;
  void showHelpSearch(const QString& keyword) override;
  void showHelpContext(int context) override;
  StartResult startProgram(const QString& program, const QStringList& args,
                           const QString& workingDir) override;

 protected:
  std::optional<QString> pickOpenFile(const FileDialogOptions& options) override;
  std::optional<QString> pickSaveFile(const FileDialogOptions& options) override;

 private:
  using Value = std::variant<bool, std::optional<QString>, StartResult>;
  struct Answer {
    Kind kind;
    Value value;
  };
  Value take(Kind kind, const QString& text);
  [[noreturn]] void fail(const QString& what);

  Port* previous_;
  std::deque<Answer> answers_;
  QMap<QString, std::deque<std::function<int(QDialog&)>>> modal_;
  QList<Shown> shown_;
  QList<FileDialogOptions> fileDialogs_;
  QList<Start> starts_;
  QStringList failures_;
  bool hourglass_ = false;
};

}  // namespace ui

// The port: everything that talks to the person goes through here.
//
// Message boxes, file and folder dialogs, modal runs of dialogs, the hourglass,
// help and starting another program. The program installs the real port
// (QtPort); tests install a ScriptedPort that answers from a script and records
// what was shown, so no test needs a display or a click.
//
// Texts passed in are the callers' own German texts; the port adds nothing to
// them. Every box carries the application title.
#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace ui {

// Title of every message box and of the error box of the event-handler guard.
inline const QString kAppTitle = QStringLiteral("VIRDO - Projektverwaltung");

// What a file dialog shows and accepts.
struct FileDialogOptions {
  QString title;
  // "Description|pattern|Description|pattern", e.g. "VR-Datei|*.VR"; patterns
  // match without regard to case (projects come from DOS).
  QString filter;
  // Appended (with a dot) to a chosen name that has no extension.
  QString defaultExtension;
  QString initialDir;
  // Preset file name; may be a pattern such as "*.VRD".
  QString fileName;
  // The file must already exist (open dialogs that only read).
  bool fileMustExist = false;
  // A chosen file that does not exist: our own Ja/Nein box asks whether to
  // create it; Nein goes back to the dialog. The file itself is not created.
  bool offerCreate = false;
  // A chosen file that exists: our own Ja/Nein box asks before it is
  // replaced; Nein goes back to the dialog.
  bool askReplace = false;
  // The name is not validated: the person may confirm a folder with the
  // pattern of `fileName` still in the name field; the result is then that
  // folder followed by the pattern.
  bool acceptPattern = false;
};

// Outcome of starting another program.
struct StartResult {
  bool ok = false;
  QString errorText;  // why it failed, for the caller's message
};

class Port {
 public:
  virtual ~Port();

  // The installed port; a QtPort until setInstance() installs another.
  static Port& instance();
  // Installs `port` (not owned); nullptr goes back to the real port.
  static void setInstance(Port* port);

  // Message boxes. information: OK; confirm: Ja/Nein, true for Ja; error: OK.
  virtual void information(const QString& text) = 0;
  virtual bool confirm(const QString& text) = 0;
  virtual void error(const QString& text) = 0;

  // Error box for an exception that left an event handler: the message of an
  // rt::Error, what() of anything else.
  virtual void showException(const std::exception& e);

  // File dialogs with the follow-up boxes of FileDialogOptions (those go
  // through confirm()). Empty when the person cancels.
  std::optional<QString> openFile(const FileDialogOptions& options);
  std::optional<QString> saveFile(const FileDialogOptions& options);

  virtual std::optional<QString> chooseFolder(const QString& title, const QString& start) = 0;

  // Shows `dialog` modally and returns its result code (QDialog::Accepted,
  // QDialog::Rejected or what the dialog passed to done()).
  virtual int runModal(QDialog& dialog) = 0;

  // Hourglass on or off. Like a screen cursor, not a stack: switching on
  // twice and off once leaves it off.
  virtual void setHourglass(bool on) = 0;

  // Help. The help file is an HTML file; context N is the anchor "ctx<N>".
  void setHelpFile(const QString& path) { helpFile_ = path; }
  const QString& helpFile() const { return helpFile_; }
  virtual void showHelpContents() = 0;
  virtual void showHelpSearch(const QString& keyword) = 0;
  virtual void showHelpContext(int context) = 0;

  // Starts `program` with `args` in `workingDir`, detached and without a
  // shell, so nothing in the arguments is interpreted.
  virtual StartResult startProgram(const QString& program, const QStringList& args,
                                   const QString& workingDir) = 0;

  // Texts of the follow-up boxes of the file dialogs.
  static QString createPromptText(const QString& path);
  static QString replacePromptText(const QString& path);
  // Error box when a file that must exist does not.
  static QString notFoundText(const QString& path);

 protected:
  // The bare dialogs, before default extension and follow-up boxes.
  virtual std::optional<QString> pickOpenFile(const FileDialogOptions& options) = 0;
  virtual std::optional<QString> pickSaveFile(const FileDialogOptions& options) = 0;

 private:
  std::optional<QString> runFileDialog(const FileDialogOptions& options, bool save);
  QString helpFile_;
};

// Appends the default extension to a chosen name without one.
QString withDefaultExtension(const QString& path, const QString& extension);

// Qt name filters ("VR-Datei (*.VR)") from the "Description|pattern" form;
// several patterns of one entry are separated by ';'.
QStringList qtNameFilters(const QString& filter);

// Runs an event handler; an exception that leaves it is shown through the
// port in an error box instead of ending the program.
void guarded(const std::function<void()>& handler);

// F1 in `window` (and its children) opens help context `context`.
void installHelpContext(QWidget* window, int context);

// Hourglass for the lifetime of the object (also when an exception leaves).
class Hourglass {
 public:
  Hourglass() { Port::instance().setHourglass(true); }
  ~Hourglass() { Port::instance().setHourglass(false); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace ui

// ScriptedPort: answers from the script, records what was shown.
#include "platform/ui/ScriptedPort.h"

#include <QDialog>

namespace ui {

namespace {
const char* kindName(ScriptedPort::Kind kind) {
  using K = ScriptedPort::Kind;
  switch (kind) {
    case K::Information: return "information";
    case K::Confirm: return "confirm";
    case K::Error: return "error";
    case K::OpenFile: return "open file";
    case K::SaveFile: return "save file";
    case K::ChooseFolder: return "choose folder";
    case K::Modal: return "modal";
    case K::HelpContents: return "help contents";
    case K::HelpSearch: return "help search";
    case K::HelpContext: return "help context";
    case K::Start: return "start";
  }
  return "?";
}
}  // namespace

ScriptedPort::ScriptedPort() : previous_(&Port::instance()) { Port::setInstance(this); }

ScriptedPort::~ScriptedPort() {
  if (&Port::instance() == this) Port::setInstance(previous_);
}

void ScriptedPort::answerConfirm(bool yes) { answers_.push_back({Kind::Confirm, yes}); }
void ScriptedPort::answerOpenFile(std::optional<QString> path) {
  answers_.push_back({Kind::OpenFile, std::move(path)});
}
void ScriptedPort::answerSaveFile(std::optional<QString> path) {
  answers_.push_back({Kind::SaveFile, std::move(path)});
}
void ScriptedPort::answerFolder(std::optional<QString> path) {
  answers_.push_back({Kind::ChooseFolder, std::move(path)});
}
void ScriptedPort::answerStart(StartResult result) {
  answers_.push_back({Kind::Start, std::move(result)});
}
void ScriptedPort::answerModal(const QString& objectName, int result) {
  modal_[objectName].push_back([result](QDialog&) { return result; });
}
void ScriptedPort::answerModal(const QString& objectName, std::function<int(QDialog&)> handler) {
  modal_[objectName].push_back(std::move(handler));
}

QStringList ScriptedPort::texts(Kind kind) const {
  QStringList out;
  for (const Shown& s : shown_)
    if (s.kind == kind) out << s.text;
  return out;
}

int ScriptedPort::pendingAnswers() const {
  int n = static_cast<int>(answers_.size());
  for (const auto& q : modal_) n += static_cast<int>(q.size());
  return n;
}

void ScriptedPort::fail(const QString& what) {
  failures_ << what;
  throw ScriptError(what);
}

ScriptedPort::Value ScriptedPort::take(Kind kind, const QString& text) {
  shown_.push_back({kind, text});
  if (answers_.empty())
    fail(QStringLiteral("unanswered %1: %2").arg(QLatin1String(kindName(kind)), text));
  Answer a = std::move(answers_.front());
  if (a.kind != kind)
    fail(QStringLiteral("script has a %1 answer, but the code asks %2: %3")
             .arg(QLatin1String(kindName(a.kind)), QLatin1String(kindName(kind)), text));
  answers_.pop_front();
  return std::move(a.value);
}

void ScriptedPort::information(const QString& text) { shown_.push_back({Kind::Information, text}); }

bool ScriptedPort::confirm(const QString& text) { return std::get<bool>(take(Kind::Confirm, text)); }

void ScriptedPort::error(const QString& text) { shown_.push_back({Kind::Error, text}); }

std::optional<QString> ScriptedPort::chooseFolder(const QString& title, const QString&) {
  return std::get<std::optional<QString>>(take(Kind::ChooseFolder, title));
}

std::optional<QString> ScriptedPort::pickOpenFile(const FileDialogOptions& options) {
  fileDialogs_.push_back(options);
  return std::get<std::optional<QString>>(take(Kind::OpenFile, options.title));
}

std::optional<QString> ScriptedPort::pickSaveFile(const FileDialogOptions& options) {
  fileDialogs_.push_back(options);
  return std::get<std::optional<QString>>(take(Kind::SaveFile, options.title));
}

int ScriptedPort::runModal(QDialog& dialog) {
  const QString name = dialog.objectName();
  shown_.push_back({Kind::Modal, name});
  auto it = modal_.find(name);
  if (it == modal_.end() || it->empty())
    fail(QStringLiteral("unanswered modal run of dialog '%1'").arg(name));
  auto handler = std::move(it->front());
  it->pop_front();
  const int result = handler(dialog);
  dialog.setResult(result);
  return result;
}

void ScriptedPort::showHelpContents() { shown_.push_back({Kind::HelpContents, QString()}); }

void ScriptedPort::showHelpSearch(const QString& keyword) {
  shown_.push_back({Kind::HelpSearch, keyword});
}

void ScriptedPort::showHelpContext(int context) {
  shown_.push_back({Kind::HelpContext, QString::number(context)});
}

StartResult ScriptedPort::startProgram(const QString& program, const QStringList& args,
                                       const QString& workingDir) {
  starts_.push_back({program, args, workingDir});
  return std::get<StartResult>(take(Kind::Start, program));
}

}  // namespace ui

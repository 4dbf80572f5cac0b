// Port: the installed instance, the file-dialog follow-up boxes, the guard.
#include "platform/ui/Port.h"

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "platform/rt/Errors.h"
#include "platform/rt/Files.h"
#include "platform/ui/QtPort.h"
#include "platform/ui/ScriptedPort.h"

namespace ui {

namespace {
// Routes dialogs and error boxes through one installed Port, with a QtPort as fallback. openFile
// and saveFile share runFileDialog, which repeats the bare dialog until a name passes its
// follow-up boxes; those go through confirm and error, so an installed port answers them as well.
// guarded wraps event handlers and hands their exceptions to the current port's showException.
Port* installed = nullptr;

Port& realPort() {
  // Constructed on the first call, which instance() makes only while no port is installed.
  static QtPort port;
  return port;
}

bool isExistingFile(const QString& path) {
  // A folder is no file, so its path counts as not existing.
  return QFileInfo(rt::resolveCase(path)).isFile();
}
}  // namespace

Port::~Port() {
  // A port destroyed while installed takes itself out, so instance() never returns a dead one.
  // Destroying a port that is not installed changes nothing.
  if (installed == this) installed = nullptr;
}

Port& Port::instance() { return installed ? *installed : realPort(); }

void Port::setInstance(Port* port) { installed = port; }

void Port::showException(const std::exception& e) {
  if (const auto* err = dynamic_cast<const rt::Error*>(&e))
    error(err->message());
  else
    error(QString::fromUtf8(e.what()));
}

QString Port::createPromptText(const QString& path) {
  return QStringLiteral("%1\nDiese Datei ist nicht vorhanden.\nSoll sie erstellt werden?")
      .arg(QDir::toNativeSeparators(path));
}

QString Port::replacePromptText(const QString& path) {
  return QStringLiteral("%1 ist bereits vorhanden.\nSoll die Datei ersetzt werden?")
      .arg(QDir::toNativeSeparators(path));
}

QString Port::notFoundText(const QString& path) {
  return QStringLiteral("%1\nDie Datei wurde nicht gefunden.").arg(QDir::toNativeSeparators(path));
}

std::optional<QString> Port::openFile(const FileDialogOptions& options) {
  return runFileDialog(options, false);
}

std::optional<QString> Port::saveFile(const FileDialogOptions& options) {
  return runFileDialog(options, true);
}

// Like the old common dialogs: a follow-up box answered with Nein goes back to
// the dialog rather than cancelling it.
std::optional<QString> Port::runFileDialog(const FileDialogOptions& options, bool save) {
  for (;;) {
    std::optional<QString> picked = save ? pickSaveFile(options) : pickOpenFile(options);
    if (!picked || picked->isEmpty()) return std::nullopt;
    // Returned as picked, before extension and existence checks, since a name such as "*.VR" is no
    // real file.
    if (options.acceptPattern) return picked;
    // The extension comes before the existence check, so the boxes name the path that is returned:
    // "PLAN" with "VR" is tested as "PLAN.VR".
    const QString path = withDefaultExtension(*picked, options.defaultExtension);
    const bool exists = isExistingFile(path);
    if (!exists && options.fileMustExist) {
      error(notFoundText(path));
      continue;
    }
    if (!exists && options.offerCreate && !confirm(createPromptText(path))) continue;
    // offerCreate and askReplace may both be set; exists lets at most one of the questions appear
    // per round.
    if (exists && options.askReplace && !confirm(replacePromptText(path))) continue;
    return path;
  }
}

QString withDefaultExtension(const QString& path, const QString& extension) {
  if (extension.isEmpty()) return path;
  const QString name = QFileInfo(path).fileName();
  // A dot anywhere in the file name counts as an extension, so "PLAN.1" stays; dots in folder
  // names do not count. A path ending in a separator has no name and stays too.
  if (name.isEmpty() || name.contains(QLatin1Char('.'))) return path;
  return path + QLatin1Char('.') + extension;
}

QStringList qtNameFilters(const QString& filter) {
  QStringList result;
  const QStringList parts = filter.split(QLatin1Char('|'));
  // Parts are taken in pairs and a last one without a partner is dropped: "A|*.a;*.b|B" gives just
  // "A (*.a *.b)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    result << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(QLatin1Char(' ')));
  }
  return result;
}

void installHelpContext(QWidget* window, int context) {
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  // Window scope lets F1 work whichever child of the window has the focus.
  f1->setContext(Qt::WindowShortcut);
  QObject::connect(f1, &QShortcut::activated, window,
                   [context] { guarded([context] { Port::instance().showHelpContext(context); }); });
}

void guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const ScriptError&) {
    throw;  // a test script that does not fit is the test's failure, not a message
  } catch (const std::exception& e) {
    // After the box guarded returns normally, so its caller cannot tell that the handler broke
    // off; work done before the exception is not undone here.
    Port::instance().showException(e);
  }
}

}  // namespace ui

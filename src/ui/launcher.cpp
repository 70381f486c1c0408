#include "ui/launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace ui {
namespace {

// A process set up to run the program quietly: no input, output thrown away, as a
// program started with a hidden window would show nothing. SIGXFSZ, which main catches,
// is back at its default in the program: exec resets every caught signal.
bool Prepare(QProcess& process, const std::string& absolutePath, const std::vector<std::string>& arguments,
             const std::string& workingFolder) {
  const QString program = QString::fromStdString(absolutePath);
  if (!QDir::isAbsolutePath(program)) return false;
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  process.setProgram(program);
  process.setArguments(list);
  if (!workingFolder.empty()) process.setWorkingDirectory(QString::fromStdString(workingFolder));
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  return true;
}

}  // namespace

bool StartProgram(const std::string& absolutePath, const std::vector<std::string>& arguments,
                  const std::string& workingFolder) {
  QProcess process;
  return Prepare(process, absolutePath, arguments, workingFolder) && process.startDetached();
}

RunResult RunProgram(const std::string& absolutePath, const std::vector<std::string>& arguments,
                     const std::string& workingFolder, int timeoutMs) {
  RunResult result;
  QProcess process;
  if (!Prepare(process, absolutePath, arguments, workingFolder)) return result;
  process.start();
  if (!process.waitForStarted()) return result;
  result.started = true;
  if (!process.waitForFinished(timeoutMs)) {
    result.timedOut = process.state() != QProcess::NotRunning;
    process.kill();
    process.waitForFinished();
    if (result.timedOut) return result;
  }
  result.finished = process.exitStatus() == QProcess::NormalExit;
  if (result.finished) result.exitCode = process.exitCode();
  return result;
}

bool OpenInDesktopEditor(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace ui

#include "ui/help_facility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include "ui/help_window.h"
#include "ui/prompts.h"

namespace ui {
namespace {

constexpr const char* kContentsPage = "contents.htm";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The path of an existing file or folder: path itself, or the entry of its folder whose
// name differs from path's only in letter case. Empty when there is none.
QString FindIgnoringCase(const QString& path) {
  QString trimmed = path;
  while (trimmed.size() > 1 && trimmed.endsWith('/')) trimmed.chop(1);
  if (QFileInfo::exists(trimmed)) return path;
  const QFileInfo info(trimmed);
  const QDir folder = info.dir();
  if (!folder.exists()) return {};
  const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0) {
      return folder.filePath(entry) + (path.endsWith('/') ? "/" : "");
    }
  }
  return {};
}

}  // namespace

HelpFacility::HelpFacility(Prompts& prompts) : prompts_(prompts) {}

HelpFacility::~HelpFacility() = default;

bool HelpFacility::EnsureFileExists(std::string& fileToFind) {
  if (fileToFind.find('/') == std::string::npos) {
    fileToFind = (QCoreApplication::applicationDirPath() + "/").toStdString() + fileToFind;
  }
  const QString found = FindIgnoringCase(Q(fileToFind));
  if (!found.isEmpty()) {
    fileToFind = found.toStdString();
    return true;
  }
  prompts_.Message("The file " + fileToFind +
                       " does not exist.\n"
                       "Please make sure the correct path and file name have been specified.",
                   Buttons::Ok, Icon::Exclamation, "HTML Help Class");
  return false;
}

bool HelpFacility::HelpFolder(std::string& folder) {
  folder = CHMFile;
  if (!EnsureFileExists(folder)) return false;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return true;
}

void HelpFacility::HHDisplayTopicID(const std::string& section) {
  std::string folder;
  if (!HelpFolder(folder)) return;
  // A topic without its page is no reason for a warning: the contents lead on.
  const QString page = FindIgnoringCase(Q(folder + std::to_string(HHTopicID) + ".htm"));
  if (page.isEmpty() || QFileInfo(page).isDir()) {
    HHDisplayContents();
    return;
  }
  Show(page.toStdString(), section);
}

void HelpFacility::HHDisplayContents() {
  std::string folder;
  if (!HelpFolder(folder)) return;
  std::string contents = folder + kContentsPage;
  if (!EnsureFileExists(contents)) return;
  Show(contents);
}

void HelpFacility::HHClose() {
  if (window_) window_->close();
}

void HelpFacility::ShowHelp(int topic, const std::string& section) noexcept {
  try {
    if (topic <= 0) {
      HHDisplayContents();
    } else {
      HHTopicID = topic;
      HHDisplayTopicID(section);
    }
  } catch (...) {
    // Help is never a reason for a command to fail.
  }
}

void HelpFacility::Show(const std::string& page, const std::string& section) {
  if (!window_) window_ = std::make_unique<HelpWindow>();
  window_->showPage(Q(page), Q(section));
}

}  // namespace ui

#pragma once
// The program's one help object. Help is a folder of HTML pages in the program folder,
// "<topic>.htm" for each topic number and "contents.htm", shown in one help window of
// the program's own. Its warnings go through the Prompts.

#include <cstdint>
#include <memory>
#include <string>

namespace ui {

class HelpWindow;
class Prompts;

class HelpFacility {
 public:
  explicit HelpFacility(Prompts& prompts);
  ~HelpFacility();
  HelpFacility(const HelpFacility&) = delete;
  HelpFacility& operator=(const HelpFacility&) = delete;

  // The folder of help pages, rootDirectory & "help/". The name is that of the single
  // help file the folder stands for.
  std::string CHMFile;
  // The topic that HHDisplayTopicID opens.
  std::int32_t HHTopicID = 0;

  // Opens the page of topic HHTopicID, at its section when one is named (an anchor on
  // the page); a topic without a page opens the contents.
  void HHDisplayTopicID(const std::string& section = {});
  void HHDisplayContents();
  // Closes the help window.
  void HHClose();
  // Whether the file or folder exists, its name matched without regard to letter case.
  // A bare name is completed with the program's folder; the completed name is written
  // back. When missing, the warning of the help class.
  bool EnsureFileExists(std::string& fileToFind);

  // Topic 0 or below opens the contents, any other the topic's page, at section when one
  // is named. Never throws.
  void ShowHelp(int topic, const std::string& section = {}) noexcept;

  // The help window, or nothing before a page was first shown.
  HelpWindow* Window() const { return window_.get(); }

 private:
  // Sets folder to the help folder with a trailing "/"; false after the warning when
  // the folder is missing.
  bool HelpFolder(std::string& folder);
  void Show(const std::string& page, const std::string& section = {});

  Prompts& prompts_;
  std::unique_ptr<HelpWindow> window_;
};

}  // namespace ui

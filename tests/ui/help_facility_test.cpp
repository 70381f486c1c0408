/*
 * Tests HelpFacility, which opens help pages for topic numbers from a help folder named by
 * CHMFile. Most tests build a temporary folder holding contents.htm, 100.htm and 20.htm, call
 * ShowHelp and then read the page the window shows through PageShown. Warnings pass through a
 * Prompts object, so ScriptedPrompts records each message box as a transcript line and
 * ThrowingPrompts makes one fail. One HelpWindow is kept and reused for every request until
 * HHClose hides it. The HelpPages tests read the program's own help folder and check that each
 * listed topic has its page and that the pages link only to each other.
 */
#include "ui/help_facility.h"

#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "grab.h"
#include "scripted_prompts.h"
#include "ui/help_window.h"
#include "ui/window_geometry.h"

namespace ui {
namespace {

// The warning's wording after the path; tests put "The file " and the path in front, so a change
// to either part fails them.
constexpr const char* kWarningTail =
    " does not exist.\nPlease make sure the correct path and file name have been specified.";

// Binary mode keeps the trailing "\n" untranslated. ASSERT_TRUE inside this void helper returns
// only from the helper, and the test goes on with a page that may be broken.
void WritePage(const QString& path, const std::string& body) {
  std::ofstream file(path.toStdString(), std::ios::binary);
  file << "<html><head><title>page</title></head><body>" << body << "</body></html>\n";
  ASSERT_TRUE(file.good()) << path.toStdString();
}

// The file name of the page the help window shows; empty when there is no window.
std::string PageShown(const HelpFacility& help) {
  // Only the file name of the page URL is kept, so the temporary folder's path never enters a
  // comparison.
  if (!help.Window()) return {};
  return QFileInfo(help.Window()->page().toLocalFile()).fileName().toStdString();
}

// Counts help windows by object name among all top-level widgets, not through the facility's
// pointer, so a second hidden window would still be found.
std::vector<QWidget*> HelpWindows() {
  std::vector<QWidget*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "helpWindow") windows.push_back(widget);
  }
  return windows;
}

// Prompts whose message boxes fail the way a broken display would.
class ThrowingPrompts final : public Prompts {
 public:
  // Only the message box throws; the other prompts return nothing, so a failing warning is the
  // only failure ShowHelp can meet.
  Answer Message(const std::string&, Buttons, Icon, const std::string&) override {
    throw std::runtime_error("no display");
  }
  std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> OpenFile(const FileDialog&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const FileDialog&) override { return std::nullopt; }
  int RunModal(QDialog&) override { return 0; }
};

// Each test gets a fresh temporary root with help/ inside it; contents.htm links 100.htm and
// 100.htm links 20.htm. CHMFile is set to the folder path with its trailing "/".
class HelpFacilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    ASSERT_TRUE(QDir(root_.path()).mkdir("help"));
    folder_ = root_.path() + "/help/";
    WritePage(folder_ + "contents.htm", "<h1>Contents</h1><a href=\"100.htm\">Documentation</a>");
    WritePage(folder_ + "100.htm", "<h1>Documentation</h1><p>See <a href=\"20.htm\">Run Model</a>.</p>");
    WritePage(folder_ + "20.htm", "<h1>Run Model</h1><p>Runs the model.</p>");
    help_.CHMFile = folder_.toStdString();
  }

  QTemporaryDir root_;
  QString folder_;
  ScriptedPrompts prompts_;
  // Declared after prompts_, so prompts_ is already built when help_ is given it.
  HelpFacility help_{prompts_};
};

TEST_F(HelpFacilityTest, ShowHelpOpensTheContentsOrTheTopicsPageWithoutAWarning) {
  struct Case {
    int topic;
    const char* page;
  };
  // Topics 0 and -5 and 4711, which has no page in this folder, fall back to the contents page;
  // 100 and 20 open their own pages.
  const std::vector<Case> cases = {
      {0, "contents.htm"}, {-5, "contents.htm"}, {100, "100.htm"}, {20, "20.htm"}, {4711, "contents.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    help_.ShowHelp(c.topic);
    EXPECT_EQ(PageShown(help_), c.page);
    ASSERT_NE(help_.Window(), nullptr);
    EXPECT_TRUE(help_.Window()->isVisible());
  }
  // Across all five requests no message box appears, not even for the negative or unknown topic.
  EXPECT_TRUE(prompts_.Transcript().empty());
}

TEST_F(HelpFacilityTest, AMissingFolderOrContentsPageWarnsWithItsPathAndOpensNothing) {
  // The contents page is gone but 100.htm and 20.htm stay, so the third and fourth cases show that
  // the fallback page itself must exist.
  QDir(folder_).remove("contents.htm");
  const std::string missingFolder = (root_.path() + "/gone/").toStdString();
  const std::string missingContents = (folder_ + "contents.htm").toStdString();
  struct Case {
    std::string chmFile;
    int topic;
    std::string missing;
  };
  const std::vector<Case> cases = {
      {missingFolder, 20, missingFolder},
      {missingFolder, 0, missingFolder},
      {folder_.toStdString(), 0, missingContents},
      {folder_.toStdString(), 4711, missingContents},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chmFile + " topic " + std::to_string(c.topic));
    // A new prompts object and facility for each case, so each transcript holds only that case's
    // one message.
    ScriptedPrompts prompts;
    HelpFacility help(prompts);
    help.CHMFile = c.chmFile;
    const std::string warning = "The file " + c.missing + kWarningTail;
    prompts.ExpectMessage(warning);
    help.ShowHelp(c.topic);
    EXPECT_EQ(help.Window(), nullptr);
    ASSERT_EQ(prompts.Transcript().size(), 1u);
    // The transcript line records one OK button, the exclamation icon, the caption "HTML Help
    // Class" and the answer ok.
    EXPECT_EQ(prompts.Transcript()[0], "message [ok, exclamation, \"HTML Help Class\"] " + warning + " -> ok");
  }
}

TEST_F(HelpFacilityTest, EveryRequestUsesTheOneOwnerlessWindowAndHHCloseClosesIt) {
  help_.ShowHelp(100);
  HelpWindow* first = help_.Window();
  ASSERT_NE(first, nullptr);
  // No parent widget and no modality, so the help window does not block or follow any other
  // window.
  EXPECT_EQ(first->parentWidget(), nullptr);
  EXPECT_EQ(first->windowModality(), Qt::NonModal);

  help_.ShowHelp(20);
  EXPECT_EQ(help_.Window(), first);
  EXPECT_EQ(PageShown(help_), "20.htm");
  // Still one top-level help window after the second request: the page changed in place.
  EXPECT_EQ(HelpWindows().size(), 1u);

  // HHClose only hides the window; the next ShowHelp shows the same object again, now at the
  // contents page.
  help_.HHClose();
  EXPECT_FALSE(first->isVisible());
  help_.ShowHelp(0);
  EXPECT_EQ(help_.Window(), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(PageShown(help_), "contents.htm");
}

// The about box is modal; its Disclaimer opens the help window beside it, not over its
// buttons, also when the help window stood over it before.
TEST_F(HelpFacilityTest, OverAModalDialogTheWindowOpensBesideIt) {
  // A fixed 375 by 192 dialog at (20, 40) with an OK button near its lower right, made
  // application-modal.
  QDialog dialog;
  auto* ok = new QPushButton("OK", &dialog);
  ok->setGeometry(300, 160, 52, 24);
  dialog.setFixedSize(375, 192);
  dialog.move(20, 40);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Confirms the dialog is the active modal widget, without which the placement rule under test
  // would not apply.
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  const ScreenRect about = ScreenRectOf(dialog.frameGeometry());
  // In the second round the window starts over the dialog, moved there at the end of the first
  // round, so ShowHelp has to move it off again.
  for (const char* when : {"first opened", "opened again over the dialog"}) {
    SCOPED_TRACE(when);
    help_.ShowHelp(100);
    HelpWindow* window = help_.Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const ScreenRect help = ScreenRectOf(window->frameGeometry());
    EXPECT_FALSE(help.Overlaps(about));
    // Beside the dialog, yet still on the available area of the window's screen.
    EXPECT_TRUE(ScreenRectOf(window->screen()->availableGeometry()).Overlaps(help));
    window->move(dialog.pos());
  }
}

TEST_F(HelpFacilityTest, LinksBetweenPagesLeadToThePageNamed) {
  help_.ShowHelp(100);
  // The window's QTextBrowser is found by its object name "helpBrowser".
  auto* browser = help_.Window()->findChild<QTextBrowser*>("helpBrowser");
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->toPlainText().contains("Documentation"));
  // A link as the page writes it: relative to the page.
  browser->setSource(QUrl("20.htm"));
  // PageShown reads the window's page, so the window follows navigation done inside the browser.
  EXPECT_EQ(PageShown(help_), "20.htm");
  EXPECT_TRUE(browser->toPlainText().contains("Runs the model."));
}

// Only contents.htm and 100.htm are renamed to capitals; the requests must find them, and no
// warning may be shown.
TEST_F(HelpFacilityTest, PageNamesAreMatchedWithoutRegardToLetterCase) {
  QDir folder(folder_);
  ASSERT_TRUE(folder.rename("contents.htm", "CONTENTS.HTM"));
  ASSERT_TRUE(folder.rename("100.htm", "100.HTM"));
  help_.ShowHelp(100);
  EXPECT_EQ(PageShown(help_), "100.HTM");
  help_.ShowHelp(0);
  EXPECT_EQ(PageShown(help_), "CONTENTS.HTM");
  EXPECT_TRUE(prompts_.Transcript().empty());
}

// EnsureFileExists takes the name by reference and rewrites a bare name to the program's folder
// plus that name, whether or not the file exists.
TEST(HelpFacility, EnsureFileExistsCompletesABareNameWithTheProgramFolder) {
  ScriptedPrompts prompts;
  HelpFacility help(prompts);
  // The test executable is a file sure to exist in the program's folder.
  const QFileInfo program(QCoreApplication::applicationFilePath());
  std::string name = program.fileName().toStdString();
  EXPECT_TRUE(help.EnsureFileExists(name));
  EXPECT_EQ(name, (program.absolutePath() + "/" + program.fileName()).toStdString());

  std::string missing = "no-such-help-folder";
  const std::string completed = (program.absolutePath() + "/no-such-help-folder").toStdString();
  prompts.ExpectMessage("The file " + completed + kWarningTail);
  // For a missing name it warns with the completed path and returns false, and the name stays
  // completed.
  EXPECT_FALSE(help.EnsureFileExists(missing));
  EXPECT_EQ(missing, completed);
}

TEST(HelpFacility, ShowHelpNeverThrows) {
  ThrowingPrompts prompts;
  HelpFacility help(prompts);
  // The missing folder makes ShowHelp warn, the warning throws, and ShowHelp has to absorb the
  // exception and open no window.
  help.CHMFile = "/no/such/folder/help/";
  EXPECT_NO_THROW(help.ShowHelp(20));
  EXPECT_NO_THROW(help.ShowHelp(0));
  EXPECT_EQ(help.Window(), nullptr);
}

// Every topic number the program opens: menu items, Help buttons, windows, the about box.
const std::vector<int> kProgramTopics = {
    2,  3,  4,  5,  6,  8,  14,  17,  18,  20,  21,  22,  23,  24,   25,   26,   27,
    31, 43, 46, 51, 53, 57, 100, 195, 196, 308, 310, 315, 331, 1006, 1007, 1008, 1009,
};

// The help folder under LIMNOVA_PROGRAM_DIR, so the HelpPages tests read the pages the program
// ships.
QString ProgramHelpFolder() { return QString(LIMNOVA_PROGRAM_DIR) + "/help/"; }

// Returns the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string ReadAll(const QString& path) {
  std::ifstream file(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The targets of the page's links, as written.
std::set<std::string> Links(const std::string& html) {
  // Case-insensitive, allows blanks around "=", and captures what stands between double quotes;
  // for example, HREF = "20.htm" gives 20.htm. Single-quoted or unquoted targets are not matched.
  // Static, so the pattern is compiled once.
  static const std::regex href(R"(href\s*=\s*"([^"]*)\")", std::regex::icase);
  std::set<std::string> links;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
    // A set, so a target linked twice counts once.
    links.insert((*it)[1]);
  }
  return links;
}

TEST(HelpPages, EveryTopicTheProgramOpensHasItsPage) {
  ScriptedPrompts prompts;
  HelpFacility help(prompts);
  help.CHMFile = ProgramHelpFolder().toStdString();
  for (int topic : kProgramTopics) {
    SCOPED_TRACE(topic);
    help.ShowHelp(topic);
    // The contents fallback would give contents.htm and fail here, so each listed topic needs a
    // page of its own name.
    EXPECT_EQ(PageShown(help), std::to_string(topic) + ".htm");
  }
  help.ShowHelp(100);
  ASSERT_NE(help.Window(), nullptr);
  // The window at topic 100 goes to test::Grab under the name "help_window".
  test::Grab(*help.Window(), "help_window");
}

// A listing for the text editor is written as NAME.txt: no page sends the user looking
// for a ".prn" file.
TEST(HelpPages, TheEditorsFileIsNamedAsTheProgramWritesIt) {
  const QDir folder(ProgramHelpFolder());
  // Page 53 must name the file, in quotes, as "Hydraulics.txt".
  EXPECT_NE(ReadAll(folder.filePath("53.htm")).find("\"Hydraulics.txt\""), std::string::npos);
  for (const QString& page : folder.entryList({"*.htm"}, QDir::Files)) {
    // The text ".prn" may appear nowhere in any page.
    EXPECT_EQ(ReadAll(folder.filePath(page)).find(".prn"), std::string::npos) << page.toStdString();
  }
}

TEST(HelpPages, TheContentsLinkEveryPageAndEveryLinkLeadsToAPage) {
  const QDir folder(ProgramHelpFolder());
  const QStringList pages = folder.entryList({"*.htm"}, QDir::Files);
  ASSERT_TRUE(pages.contains("contents.htm"));
  std::set<std::string> names;
  for (const QString& page : pages) names.insert(page.toStdString());

  // The link targets of contents.htm, compared with file names exactly as written.
  const std::set<std::string> listed = Links(ReadAll(folder.filePath("contents.htm")));
  for (const std::string& name : names) {
    if (name != "contents.htm") {
      EXPECT_TRUE(listed.count(name)) << "contents.htm does not link " << name;
    }
  }
  for (const std::string& name : names) {
    const std::string html = ReadAll(folder.filePath(QString::fromStdString(name)));
    EXPECT_EQ(html.find("<script"), std::string::npos) << name;
    for (const std::string& link : Links(html)) {
      // Set lookup is exact, so a link that differs from the file name in letter case, or carries
      // an anchor or a folder, counts as no page.
      EXPECT_TRUE(names.count(link)) << name << " links " << link << ", which is no page";
    }
  }
}

}  // namespace
}  // namespace ui

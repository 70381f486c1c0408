// Every save under a file-size limit ("ulimit -f"), in a child process whose only handler
// of SIGXFSZ is the one main installs: each writer fails through its own path and message,
// the old file stays byte for byte, no temporary file is left, and the process goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "app/case_commands.h"
#include "case/case_file.h"
#include "case/edit_backup.h"
#include "case/program.h"
#include "child_process.h"
#include "files/file_size_signal.h"
#include "temporary_folder.h"
#include "test_program.h"
#include "ui/prompts.h"
#include "workbook/delivery.h"
#include "workbook/link.h"
#include "workbook/output_destination.h"
#include "workbook/text_window_logic.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TemporaryFolder;
using testsupport::TestProgram;

// Message boxes recorded; nothing else is asked for by a Save of a named case.
struct RecordingPrompts final : ui::Prompts {
  std::vector<std::string> messages;
  ui::Answer Message(const std::string& text, ui::Buttons, ui::Icon, const std::string&) override {
    messages.push_back(text);
    return ui::Answer::No;
  }
  std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> OpenFile(const ui::FileDialog&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const ui::FileDialog&) override { return std::nullopt; }
  int RunModal(QDialog&) override { return 0; }
};

// A listing of the template's Hydraulics sheet delivered to the chosen destination.
void ListHydraulics(casemodel::Program& program, int destination) {
  program.caseData.modelOptions[casemodel::OutputDestinationOption] = static_cast<casemodel::Int>(destination);
  if (!workbook::StartSheet(program, "Hydraulics")) return;
  for (int row = 4; row < 40; ++row) workbook::Link(program).currentSheet->Cells(row, 2).SetValue(row * 1.5);
  workbook::DeliverListing(program, "Hydraulics", 0);
}

TEST(FileSizeLimit, EverySaveFailsWithItsMessageAndKeepsTheOldFile) {
  TemporaryFolder folder;
  const std::string root = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  const std::string caseFile = folder.File("case.lvc");
  const std::string workbookFile = folder.File("output.xlsx");
  const std::string listingFile = folder.File("Hydraulics.txt");  // the editor's file in the run folder
  const std::string textFile = folder.File("messages.txt");
  const std::string backupFile = folder.File(casemodel::EditBackupFileName);
  const std::vector<std::string> oldFiles = {caseFile, workbookFile, listingFile, textFile, backupFile};
  for (const std::string& path : oldFiles) testsupport::WriteBytes(path, "old " + fs::path(path).filename().string());

  const testsupport::ChildEnd end = testsupport::RunInChild([&] {
    std::signal(SIGXFSZ, SIG_DFL);  // as a fresh process has it, before main's catch
    if (!files::CatchFileSizeSignal()) return 90;

    TestProgram tp;
    casemodel::Program& program = *tp;
    program.run.rootDirectory = root;
    program.run.tempDirectory = folder.path() + "/";
    program.run.stateDirectory = folder.path() + "/";
    casemodel::readlvc(program, root + "Default.lvc");
    workbook::CreateExcel(program);
    workbook::LoadExcel(program);
    ListHydraulics(program, casemodel::ExcelWorkbook);  // the output workbook, in memory
    if (program.log.errorFlag != 0 || !workbook::OutputWorkbook(program)) return 91;
    program.run.caseFile = caseFile;
    tp.host.Clear();

    const rlimit limit{64, RLIM_INFINITY};  // every new file is larger
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 92;

    std::vector<std::string> wrong;
    auto expect = [&](bool ok, const std::string& what) {
      if (!ok) wrong.push_back(what);
    };
    RecordingPrompts prompts;
    app::Save(program, prompts);
    expect(prompts.messages == std::vector<std::string>{"File Not Saved: " + caseFile}, "the case file's Save");

    expect(!workbook::SaveOutputWorkbook(program, workbookFile), "Save Output returns false");
    expect(tp.host.boxes == std::vector<std::string>{"File Not Saved: " + workbookFile}, "Save Output's message");
    tp.host.boxes.clear();
    ListHydraulics(program, casemodel::Notepad);
    expect(tp.host.boxes == std::vector<std::string>{"File Not Saved: " + listingFile}, "the editor's text file");

    expect(!workbook::SaveTextFile(textFile, std::string(200, 'x')), "the text window's Save file");

    tp.host.boxes.clear();
    casemodel::EditBackup(program, casemodel::WriteEditBackup);
    expect(tp.host.boxes == std::vector<std::string>{"Error Creating or Restoring Edit Backup File"},
           "the edit backup");
    for (const std::string& what : wrong) std::fprintf(stderr, "not as expected: %s\n", what.c_str());
    return wrong.empty() ? 0 : 1;
  });
  // Killed by SIGXFSZ when the catch is missing.
  EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
  for (const std::string& path : oldFiles) {
    EXPECT_EQ(testsupport::ReadBytes(path), "old " + fs::path(path).filename().string()) << path;
  }
  // No temporary file "NAME.xxxxxxxx.tmp" beside them, nor anything else.
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder.path())) entries.push_back(entry.path().string());
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> expected = oldFiles;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries, expected);
}

}  // namespace

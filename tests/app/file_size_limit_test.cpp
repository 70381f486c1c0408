// Every save under a file-size limit ("ulimit -f"), in a child process whose only handler
// of SIGXFSZ is the one main installs: each writer fails through its own path and message,
// the old file stays byte for byte, no temporary file is left, and the process goes on.
// That holds also where only a part of the workbook passes the limit, not its archive.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <sys/resource.h>

#include "app/case_commands.h"
#include "case/case_file.h"
#include "case/edit_backup.h"
#include "case/program.h"
#include "child_process.h"
#include "engine/run_driver.h"
#include "files/file_size_signal.h"
#include "listings/overall_balances.h"
#include "sheets/model.h"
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
    // The archive itself passes the limit: the system's reason is the cause.
    expect(tp.host.boxes == std::vector<std::string>{"File Not Saved: " + workbookFile + "\n" +
                                                     std::make_error_code(std::errc::file_too_large).message()},
           "Save Output's message with its cause, not: " + (tp.host.boxes.empty() ? "" : tp.host.boxes.back()));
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

// A 1 x 1 PNG: the workbook writer reads a picture's size from its header.
const std::vector<unsigned char> kPng = {
    0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 'I',  'H',  'D',  'R',  0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
    0x00, 0x00, 0x0A, 'I',  'D',  'A',  'T',  0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
    0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 'I',  'E',  'N',  'D',  0xAE, 0x42, 0x60, 0x82};

bool NeedsSeventeenDigits(double value) {
  std::array<char, 40> text;
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 16);
  double read = 0;
  std::from_chars(text.data(), end.ptr, read);
  return read != value;
}

// The output workbook as a user may save it; 0 when it is in place. A listing of 400 rows
// by 10 columns, whose sheet part (some 120 KB) is far larger than the whole archive
// (below 16 KB); with everything also the default case's Overall Balances, whose runoffs
// need 17 significant digits, a text, a format alone, 0.1 + 0.2, a picture and names.
int FillOutputWorkbook(TestProgram& tp, const std::string& root, const std::string& folder, bool everything) {
  casemodel::Program& program = *tp;
  program.run.rootDirectory = root;
  program.run.tempDirectory = folder + "/";
  program.run.stateDirectory = folder + "/";
  casemodel::readlvc(program, root + "Default.lvc");
  workbook::CreateExcel(program);
  workbook::LoadExcel(program);
  engine::RunModel(program);
  if (program.log.errorFlag != 0 || program.resultsValid != 1) return 80;
  program.caseData.modelOptions[casemodel::OutputDestinationOption] = casemodel::ExcelWorkbook;
  if (!workbook::StartSheet(program, "Hydraulics")) return 81;
  for (int row = 4; row < 404; ++row) {
    for (int column = 1; column <= 10; ++column) {
      workbook::Link(program).currentSheet->Cells(row, column).SetValue(1.5);
    }
  }
  workbook::DeliverListing(program, "Hydraulics", 0);
  auto output = workbook::OutputWorkbook(program);
  if (everything) {
    if (!listings::ListOverallBalances(program) || !workbook::CopySheetToOutput(program, "Overall Balances")) {
      return 82;
    }
    const auto& cells = output->Sheet("Overall Balances")->CellMap();
    if (std::none_of(cells.begin(), cells.end(), [](const auto& cell) {
          const double* number = std::get_if<double>(&cell.second.value);
          return number && NeedsSeventeenDigits(*number);
        })) {
      return 83;
    }
    auto sheet = output->Sheet("Hydraulics");
    sheet->Range("L1").SetValue("a text");
    sheet->Range("L2").SetBold(true);
    sheet->Range("L3").SetValue(0.1 + 0.2);
    sheet->AddPicture(sheet->Range("N2"), kPng, 40, 30);
    output->AddName("listed_block", sheet->Range("A4:J403"));
    sheet->AddName("sum_cell", sheet->Range("L3"));
  }
  if (program.log.errorFlag != 0) return 84;
  tp.host.Clear();
  return 0;
}

// The unpacked size of the archive's largest part, from its central directory.
std::uint32_t LargestPart(const std::string& zip) {
  auto at = [&](size_t offset, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(zip[offset + i]);
    return value;
  };
  const size_t end = zip.rfind("PK\5\6");
  if (end == std::string::npos) return 0;
  std::uint32_t largest = 0;
  size_t entry = at(end + 16, 4);
  for (std::uint32_t i = 0; i < at(end + 10, 2) && entry + 46 <= end; ++i) {
    if (zip.compare(entry, 4, "PK\1\2") != 0) return 0;
    largest = std::max(largest, at(entry + 24, 4));
    entry += 46 + at(entry + 28, 2) + at(entry + 30, 2) + at(entry + 32, 2);
  }
  return largest;
}

TEST(FileSizeLimit, SaveOutputRefusesAWorkbookWithAPartCutShortByTheLimit) {
  TemporaryFolder folder;
  const std::string root = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  const std::string whole = folder.File("whole.xlsx");
  const std::string listing = folder.File("listing.xlsx");
  const std::string workbookFile = folder.File("output.xlsx");

  // At no limit both workbooks are saved and read back as they were written.
  testsupport::ChildEnd end = testsupport::RunInChild([&] {
    for (const bool everything : {true, false}) {
      TestProgram tp;
      if (const int failed = FillOutputWorkbook(tp, root, folder.path(), everything)) return failed;
      const bool saved = workbook::SaveOutputWorkbook(*tp, everything ? whole : listing);
      if (!saved || !tp.host.boxes.empty()) return 1;
    }
    return 0;
  });
  ASSERT_TRUE(end.exited && end.status == 0) << end.Describe();
  sheets::Application reader;
  auto read = reader.Open(whole);
  EXPECT_EQ(read->Sheet("Hydraulics")->Range("sum_cell").AsReal(), 0.3);  // as written, to 16 digits
  EXPECT_EQ(read->Sheet("Hydraulics")->Range("listed_block").Address(), "$A$4:$J$403");
  EXPECT_EQ(read->Sheet("Hydraulics")->Range("J403").AsReal(), 1.5);
  EXPECT_EQ(reader.Open(listing)->Sheet("Hydraulics")->Range("J403").AsReal(), 1.5);
  // The listing's sheet part passes both limits below; its archive passes neither.
  const std::string archive = testsupport::ReadBytes(listing);
  EXPECT_LT(archive.size(), 16u << 10);
  EXPECT_GT(LargestPart(archive), 64u << 10);

  for (const rlim_t kilobytes : {16, 64}) {
    SCOPED_TRACE(std::to_string(kilobytes) + " KB");
    testsupport::WriteBytes(workbookFile, "old output.xlsx");
    end = testsupport::RunInChild([&] {
      std::signal(SIGXFSZ, SIG_DFL);
      if (!files::CatchFileSizeSignal()) return 90;
      TestProgram tp;
      if (const int failed = FillOutputWorkbook(tp, root, folder.path(), false)) return failed;
      const rlimit limit{kilobytes << 10, RLIM_INFINITY};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 92;
      const bool saved = workbook::SaveOutputWorkbook(*tp, workbookFile);
      // Only the check of the written archive sees the part cut short.
      const std::string box = "File Not Saved: " + workbookFile + "\nthe written workbook did not read back";
      if (!saved && tp.host.boxes == std::vector<std::string>{box}) return 0;
      for (const std::string& shown : tp.host.boxes) std::fprintf(stderr, "box: %s\n", shown.c_str());
      return 1;
    });
    EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
    const std::string left = testsupport::ReadBytes(workbookFile);
    EXPECT_TRUE(left == "old output.xlsx") << "replaced by " << left.size() << " bytes";
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder.path())) entries.push_back(entry.path().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{listing, workbookFile, whole}));
  }
}

}  // namespace

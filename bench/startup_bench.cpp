// Start-up to "Ready" with the default case: the template read, the case read and run,
// the main window shown. Offscreen; the case is named on the command line, so no
// splash waits for a person.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <filesystem>
#include <string>

#include "app/windows/program_windows.h"
#include "ui/help_facility.h"
#include "ui/launcher.h"
#include "ui/prompts.h"
#include "ui/qt_host.h"

namespace {

// Answers every prompt at once; start-up on the default case shows none.
class SilentPrompts final : public ui::Prompts {
 public:
  ui::Answer Message(const std::string&, ui::Buttons buttons, ui::Icon, const std::string&) override {
    return buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Ok;
  }
  std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override { return {}; }
  std::optional<std::string> OpenFile(const ui::FileDialog&) override { return {}; }
  std::optional<std::string> SaveFile(const ui::FileDialog&) override { return {}; }
  int RunModal(QDialog&) override { return QDialog::Accepted; }
};

void BM_StartUpToReady(benchmark::State& state) {
  const std::string folder = LIMNOVA_PROGRAM_DIR;
  for (auto _ : state) {
    casemodel::Program program;
    SilentPrompts prompts;
    ui::SystemLauncher launcher;
    ui::QtHost host(prompts, launcher);
    program.host = &host;
    ui::HelpFacility help(prompts);
    app::ProgramWindows windows(program, prompts, help, launcher, host);
    app::frmMenu& menu = windows.Menu();
    if (!menu.Load(folder + "/Default.lvc", folder)) state.SkipWithError("start-up failed");
    menu.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(program.resultsValid);
  }
}
BENCHMARK(BM_StartUpToReady)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Feeds arbitrary bytes to the case-file reader and to the version-5 import, as the
// contents of the file they read. Beyond not crashing: a failed read leaves the case
// as it was, and a case that was read writes a file that reads back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "case/case_file.h"
#include "case/labels.h"
#include "case/program.h"
#include "case/reset.h"
#include "case/version5.h"
#include "same_case.h"
#include "test_dictionary.h"

using namespace casemodel;

namespace {

// Programs as start-up leaves them, kept from one input to the next (a program is large,
// and allocating one per input would slow the fuzzing down).
struct Programs {
  std::unique_ptr<Program> reader = Started();
  std::unique_ptr<Program> importer = Started();
  std::unique_ptr<Program> again = Started();
  CaseData userCase = reader->caseData;

  static std::unique_ptr<Program> Started() {
    auto program = std::make_unique<Program>();
    Output_Init(program->labels, program->log);
    testsupport::LoadTestDictionary(program->dictionary);
    ResetCase(*program);
    program->caseData.title = "the user's case";
    return program;
  }

  // Back to the user's case, with no file name and an empty message log.
  Program& Fresh(std::unique_ptr<Program>& program) const {
    program->caseData = userCase;
    program->run = RunState{};
    program->log.messageText.clear();
    program->log.messageCount = 0;
    program->log.errorFlag = 0;
    return *program;
  }
};

Programs& programs() {
  static Programs instance;
  return instance;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

bool WithinTheDataModel(const CaseData& data) {
  return data.Nseg >= 0 && data.Nseg <= MaxSegments && data.Ntrib >= 0 && data.Ntrib <= MaxTributaries &&
         data.Npipe >= 0 && data.Npipe <= MaxChannels;
}

// A case that was read is written, read back and written again: the same bytes.
void CheckWritesBack(const Program& program) {
  Check(WithinTheDataModel(program.caseData));
  const std::string written = FormatCaseFile(program);
  Program& again = programs().Fresh(programs().again);
  ReadCaseFileBytes(again, written, "/fuzz/again.lvc");
  Check(again.log.errorFlag == 0);
  Check(FormatCaseFile(again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Programs& all = programs();

  Program& reader = all.Fresh(all.reader);
  ReadCaseFileBytes(reader, bytes, "/fuzz/input.lvc");
  if (reader.log.errorFlag == 0) {
    Check(reader.run.caseFile == "/fuzz/input.lvc");
    CheckWritesBack(reader);
  } else {
    Check(fuzzcheck::SameCase(reader.caseData, all.userCase));
    Check(reader.run.caseFile.empty());
  }

  Program& importer = all.Fresh(all.importer);
  ReadVersion5CaseBytes(importer, bytes);
  if (importer.log.errorFlag == 0) CheckWritesBack(importer);
  else Check(fuzzcheck::SameCase(importer.caseData, all.userCase));
  return 0;
}

// make_template OUT.xlsx OUT.charts SOURCE...: builds the template workbook from its text
// source. The workbook file carries sheets, cells and names; the charts go to their own
// file, which opening the template attaches.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "case/file_replace.h"
#include "sheets/errors.h"
#include "sheets/xlsx.h"
#include "workbook/template_source.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_template OUT.xlsx OUT.charts SOURCE...\n");
    return 2;
  }
  try {
    std::vector<std::pair<std::string, std::string>> sources;
    for (int i = 3; i < argc; ++i) {
      try {
        sources.emplace_back(argv[i], sheets::ReadFileBytes(argv[i]));
      } catch (const sheets::FileError& e) {
        throw sheets::FileError(std::string(argv[i]) + ": " + e.what());
      }
    }
    sheets::Application app;
    workbook::Template result = workbook::BuildTemplate(app, sources);
    sheets::WriteXlsx(*result.workbook, argv[1]);
    if (!casemodel::ReplaceFile(argv[2], workbook::ChartsText(result.charts))) {
      std::fprintf(stderr, "make_template: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_template: %s\n", e.what());
    return 1;
  }
  return 0;
}

/*
 * Reads the model dictionary from the template's "key" sheet into a local copy, driven by three
 * count cells (nDiagnostics, Noptions, ncoef) whose tables lie in the rows below them. Every count
 * and variable code passes CountIn before it indexes a table, and every sheets::Error is rethrown
 * as KeySheetError, so a failed read never reaches program.dictionary.
 */
#include "workbook/key_sheet.h"

#include "case/limits.h"
#include "sheets/errors.h"
#include "workbook/link.h"

namespace workbook {

using casemodel::Int;
using casemodel::Real;

namespace {

// Returns value unchanged when it lies in 0..limit; otherwise throws with a text such as "choices
// 13 outside 0..12".
Int CountIn(long value, long limit, const std::string& what) {
  // A negative count would index below the dictionary's tables as surely as a large one.
  if (value < 0 || value > limit) {
    throw KeySheetError(what + " " + std::to_string(value) + " outside 0.." + std::to_string(limit));
  }
  return static_cast<Int>(value);
}

}  // namespace

void ReadKeySheet(casemodel::Program& program) {
  program.log.errorFlag = 0;
  try {
    auto book = TemplateWorkbook(program);
    if (!book) throw KeySheetError("no template workbook");
    auto key = book->Sheet("key");
    casemodel::ModelDictionary read;

    read.tolerance = static_cast<Real>(key->Range("tolerance").AsReal());

    // Variable row i lies i + 1 rows below its count cell.
    sheets::Range variables = key->Range("nDiagnostics");
    Int n = CountIn(variables.AsInteger(), casemodel::MaxDictionaryVariables, "variable rows");
    read.Nvars = n;
    read.nDiagnostics = n;
    for (int i = 1; i <= n; ++i) {
      // For i = 1 the row is two below the count cell. Its first column holds the code v, and v,
      // not i, indexes the name and the statistics in columns 3 to 6; variableOrder keeps the
      // sheet order.
      sheets::Range row = variables.Offset(i + 1, 0);
      Int v = CountIn(row.AsInteger(), casemodel::MaxDictionaryVariables, "variable code");
      read.variableOrder[i] = v;
      read.variableNames[v] = row.Offset(0, 3).AsText();
      read.variableStats[v] = {static_cast<Real>(row.Offset(0, 4).AsReal()),
                               static_cast<Real>(row.Offset(0, 5).AsReal()),
                               static_cast<Real>(row.Offset(0, 6).AsReal())};
    }

    // Option blocks: a header, its choice rows, one unread row; the first 2 rows down.
    sheets::Range options = key->Range("Noptions");
    read.Noptions = CountIn(options.AsInteger(), casemodel::MaxOptions, "options");
    int r = 2;
    for (int o = 1; o <= read.Noptions; ++o) {
      sheets::Range header = options.Offset(r, 0);
      Int choices = CountIn(header.AsInteger(), 12, "choices");
      read.choiceCount[o] = choices;
      read.optionTexts[o][0] = header.Offset(0, 1).AsText();
      read.optionDefaults[o] = 0;
      for (int j = 1; j <= choices; ++j) {
        sheets::Range choice = options.Offset(r + j, 0);
        read.optionTexts[o][j] = choice.Offset(0, 1).AsText();
        // A positive mark in column 2 makes that choice the default, stored zero-based. With
        // several marks the last one wins; with none the default stays 0.
        if (choice.Offset(0, 2).AsReal() > 0) read.optionDefaults[o] = static_cast<Int>(j - 1);
      }
      // Each block takes choices + 2 rows. With 3 choices the header is at row 2, its choices at
      // rows 3 to 5, row 6 is skipped, and the next header is at 2 + 3 + 2 = 7.
      r += choices + 2;
    }

    sheets::Range coefficients = key->Range("ncoef");
    read.ncoef = CountIn(coefficients.AsInteger(), casemodel::MaxCoefficients, "coefficients");
    for (int i = 1; i <= read.ncoef; ++i) {
      sheets::Range row = coefficients.Offset(i + 1, 0);
      read.coefficientNames[i] = row.Offset(0, 1).AsText();
      read.coefficientDefaults[i] = {static_cast<Real>(row.Offset(0, 2).AsReal()),
                                     static_cast<Real>(row.Offset(0, 3).AsReal())};
    }
    program.dictionary = read;
  } catch (const sheets::Error& e) {
    throw KeySheetError(e.what());
  }
}

}  // namespace workbook

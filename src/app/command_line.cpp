/*
 * Joins the raw arguments into one trimmed line and parses it. "DEBUG" in any letter case sets the
 * debug mode; any other non-blank text is a case path, with an optional batch flag after a comma.
 */
#include "app/command_line.h"

#include "case/helpers.h"

namespace app {

namespace {

// Only blanks and tabs count, and an all-blank text gives "", which ParseCommandLine reads as no
// argument at all.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& argument : arguments) {
    if (!joined.empty()) joined += ' ';
    joined += argument;
  }
  return Trim(joined);
}

CommandLine ParseCommandLine(const std::string& text) {
  CommandLine line;
  const std::string trimmed = Trim(text);
  if (casemodel::EqualsNoCase(trimmed, "DEBUG")) {
    line.debugMode = true;
    return line;
  }
  if (trimmed.empty()) return line;
  line.commandLineMode = true;
  const size_t comma = trimmed.find(',');
  std::string path = Trim(comma == std::string::npos ? trimmed : trimmed.substr(0, comma));
  // Quotes are stripped only as a pair, and then the blanks inside are trimmed: a quoted " x.lvc "
  // gives x.lvc, while a lone quote stays in the path.
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = Trim(path.substr(1, path.size() - 2));
  line.casePath = path;
  // Only the last character counts: "a.lvc, 1" and "a.lvc,01" start the batch, but "a.lvc,10" does
  // not.
  line.batchMode = comma != std::string::npos && trimmed.back() == '1';
  return line;
}

}  // namespace app

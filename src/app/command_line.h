#pragma once
// The command line: "DEBUG" for the debug mode, or a case file to read in place of the
// default case, optionally followed by a comma and a flag whose last character "1"
// starts the load-response batch.

#include <string>
#include <vector>

namespace app {

struct CommandLine {
  bool debugMode = false;
  bool commandLineMode = false;
  bool batchMode = false;
  std::string casePath;  // "" for the default case
};

// The arguments after the program's name, joined with single blanks and trimmed. The
// text keeps its letters: on this system another letter case names another file.
std::string JoinArguments(const std::vector<std::string>& arguments);

CommandLine ParseCommandLine(const std::string& text);

}  // namespace app

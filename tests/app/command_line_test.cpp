/*
 * Checks, row by row, that ParseCommandLine reads the text JoinArguments builds from the arguments
 * into the debug, command-line and batch modes and the case path.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

using namespace app;

TEST(CommandLine, ReadsTheModesAndTheCasePath) {
  struct Case {
    std::vector<std::string> arguments;
    bool debug, commandLine, batch;
    std::string path;
  };
  // A lone "debug", with blanks and letter case aside, sets debug mode only, but with ",1" after
  // it the word becomes the case path. The path is the unquoted text before the first comma.
  // Arguments are joined with a space, so a separate "1" stays in the path, and ",0" leaves batch
  // mode off.
  const std::vector<Case> cases = {
      {{}, false, false, false, ""},
      {{"debug"}, true, false, false, ""},
      {{" DEBUG "}, true, false, false, ""},
      {{"debug,1"}, false, true, true, "debug"},
      {{"\"/home/ann/lakes/North Basin.lvc\""}, false, true, false, "/home/ann/lakes/North Basin.lvc"},
      {{"\"/home/ann/North Basin.lvc\",1"}, false, true, true, "/home/ann/North Basin.lvc"},
      {{",1"}, false, true, true, ""},
      {{",x1"}, false, true, true, ""},
      {{"a,b,1"}, false, true, true, "a"},
      {{"north.lvc", "1"}, false, true, false, "north.lvc 1"},
      {{"north.lvc,0"}, false, true, false, "north.lvc"},
      {{"/Lakes/North.LVC"}, false, true, false, "/Lakes/North.LVC"},
      {{"  ", "/a/b.lvc", ""}, false, true, false, "/a/b.lvc"},
  };
  for (const Case& c : cases) {
    const std::string text = JoinArguments(c.arguments);
    CommandLine line = ParseCommandLine(text);
    EXPECT_EQ(line.debugMode, c.debug) << text;
    EXPECT_EQ(line.commandLineMode, c.commandLine) << text;
    EXPECT_EQ(line.batchMode, c.batch) << text;
    EXPECT_EQ(line.casePath, c.path) << text;
  }
}

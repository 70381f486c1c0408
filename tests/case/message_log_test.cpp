/*
 * Runs AddMessage over a table of cases, each on a fresh log and RecordingHost, and checks the
 * count, text, error flag and boxes after one call with the text "new".
 */
#include "case/message_log.h"

#include <gtest/gtest.h>

#include <vector>

#include "recording_host.h"

using namespace casemodel;
using testsupport::RecordingHost;

namespace {

struct AddMessageCase {
  const char* label;
  int severity;
  bool collecting;
  int countBefore;  // messages already logged in this run
  bool showWarnings;
  // expectations
  int countAfter;
  bool boxShown;
  int errorFlag;
  const char* textAfter;
};

}  // namespace

TEST(AddMessage, SeverityCollectionFirstMessageAndWarnings) {
  // From the rows: severities 1 and 7 set the error flag and show a box; 0 shows one only as the
  // run's first message with warnings on; -1 adds nothing; with collection off nothing changes.
  const std::vector<AddMessageCase> cases = {
      {"fatal, first", 1, true, 0, false, 1, true, 1, "new\r\n"},
      {"fatal, later", 1, true, 1, false, 2, true, 1, "old\r\nnew\r\n"},
      {"fatal above 1", 7, true, 1, true, 2, true, 1, "old\r\nnew\r\n"},
      {"warning, first, shown", 0, true, 0, true, 1, true, 0, "new\r\n"},
      {"warning, second, shown", 0, true, 1, true, 2, false, 0, "old\r\nnew\r\n"},
      {"warning, first, not shown", 0, true, 0, false, 1, false, 0, "new\r\n"},
      {"negative on empty log", -1, true, 0, true, 0, false, 0, ""},
      {"negative on a later message", -1, true, 1, true, 1, false, 0, "old\r\n"},
      {"fatal while collection off", 1, false, 1, true, 1, false, 0, "old\r\n"},
      {"warning while collection off", 0, false, 0, true, 0, false, 0, "stale\r\n"},
  };
  for (const AddMessageCase& c : cases) {
    SCOPED_TRACE(c.label);
    MessageLog log;
    RecordingHost host;
    log.messagesOn = c.collecting ? 1 : 0;
    log.showWarnings = c.showWarnings ? 1 : 0;
    // With collection on, a count of 0 empties the old text even when the message itself is
    // dropped for a negative severity; with collection off the stale text stays.
    log.messageCount = static_cast<Int>(c.countBefore);
    // A count of 0 means a new run: whatever an earlier run left is replaced.
    log.messageText = c.countBefore > 0 ? "old\r\n" : "stale\r\n";
    AddMessage(log, host, c.severity, "new");
    EXPECT_EQ(log.messageCount, c.countAfter);
    EXPECT_EQ(log.messageText, c.textAfter);
    EXPECT_EQ(log.errorFlag, c.errorFlag);
    EXPECT_EQ(host.boxes.size(), c.boxShown ? 1u : 0u);
    if (c.boxShown) {
      EXPECT_EQ(host.boxes[0], "new");
    }
  }
}

#pragma once
// The List menu's commands once their guard has passed (the menu table gives each its
// guard): a listing built and its sheet delivered, All to Workbook, and the sensitivity
// study with its listing.

#include "case/program.h"

namespace app {

using ListingProcedure = bool (*)(casemodel::Program&);

// helpTopic := helpId, the listing, then its sheet delivered. A balance listing
// (needsTributaries) of a case without tributaries says so on its sheet.
void RunListing(casemodel::Program& program, int helpId, ListingProcedure listing, const char* sheet,
                bool needsTributaries = false);

// Every listing into the output workbook.
void RunListAll(casemodel::Program& program);

// The sensitivity study; its listing delivered only when the reruns succeeded.
void RunSensitivityListing(casemodel::Program& program, int helpId);

}  // namespace app

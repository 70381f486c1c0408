#pragma once
// Overall balances listing on "Overall Balances": the water balance and the gross mass balance of each modelled
// substance; needs a valid run.

#include "case/program.h"

namespace listings {

// Fills its template sheet; true when it started the sheet (the balance listings of a
// case without tributaries start none). Delivers nothing itself.
bool ListOverallBalances(casemodel::Program& program);

}  // namespace listings

// Built without coverage (see CMakeLists.txt): the check runs on every refused input
// and is not the code under test, so tracing its comparisons would only feed the fuzzer
// noise and cost a good part of its time.

#include "same_case.h"

namespace fuzzcheck {

bool SameCase(const casemodel::CaseData& a, const casemodel::CaseData& b) { return a == b; }

}  // namespace fuzzcheck

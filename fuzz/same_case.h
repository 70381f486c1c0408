#pragma once
// Whether two cases are equal in every field, for the fuzz targets' checks.

#include "case/case_data.h"

namespace fuzzcheck {

bool SameCase(const casemodel::CaseData& a, const casemodel::CaseData& b);

}  // namespace fuzzcheck

#pragma once
// The model dictionary the tests run with, standing in for the template's key sheet.

#include "case/dictionary.h"

namespace testsupport {

void LoadTestDictionary(casemodel::ModelDictionary& dictionary);

}  // namespace testsupport

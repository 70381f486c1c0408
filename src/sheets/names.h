#pragma once
// Defined-name lists shared by the workbook and sheet scopes (internal to the layer).

#include <optional>
#include <string_view>
#include <vector>

#include "sheets/model.h"

namespace sheets {

// Adds name (checked for a valid defined name) or points an existing one at target.
void AddOrReplaceName(std::vector<DefinedName>& names, std::string_view name, const Range& target);
// The range of name, case-insensitively; Error when it refers to a sheet that is gone.
std::optional<Range> LookUpName(const std::vector<DefinedName>& names, std::string_view name);

}  // namespace sheets

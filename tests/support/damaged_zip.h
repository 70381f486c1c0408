#pragma once
// A zip archive with one part made unreadable, for the readers' refusals of a damaged
// workbook.

#include <string>

namespace testsupport {

// archive with the compressed data of part starting on a deflate block type that does
// not exist: the archive still opens, and unpacking that part fails. "" when the archive
// holds no deflated part of that name.
std::string DamagedZipPart(const std::string& archive, const std::string& part);

}  // namespace testsupport

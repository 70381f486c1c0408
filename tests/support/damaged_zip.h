#pragma once
// A zip archive with one part made unreadable or edited, for the readers' refusals of a
// damaged workbook.

#include <string>

namespace testsupport {

// archive with the compressed data of part starting on a deflate block type that does
// not exist: the archive still opens, and unpacking that part fails. "" when the archive
// holds no deflated part of that name.
std::string DamagedZipPart(const std::string& archive, const std::string& part);

// The workbook file at path with the first from in part replaced by to, as a hand edit or
// a damage that keeps the archive whole would leave it. False when the file, the part or
// the text is not there, or the file cannot be written.
bool EditZipPart(const std::string& path, const std::string& part, const std::string& from, const std::string& to);

}  // namespace testsupport

#pragma once
// Writing a file so that its path never holds a half-written file: the new contents go to
// a temporary file beside the target, created under a fresh name, which is renamed over
// the target once complete and on disk. A failure removes the temporary file and leaves
// the old file as it was.
//
// The rules: a link is followed (the file it names gets the new contents, the link
// stays); a target the user made read-only is refused, as writing it in place would be;
// the new file takes the old file's permissions.

#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace files {

// Makes the file at the temporary path (which exists, empty, reserved for it); false or
// an exception when it fails. An exception passes on once the temporary file is removed.
using WriteTemporary = std::function<bool(const std::string& temporary)>;

// Why a replace failed.
enum class ReplaceStep {
  None,       // it did not fail
  Target,     // the target is read-only or its link leads nowhere
  Temporary,  // no temporary file could be made or written
  Rename,     // the complete temporary file could not take the target's place
};

struct ReplaceResult {
  ReplaceStep failed = ReplaceStep::None;
  std::error_code error;  // the system's reason, where it gave one
  explicit operator bool() const { return failed == ReplaceStep::None; }
};

ReplaceResult ReplaceFileWith(const std::string& path, const WriteTemporary& write);

// The same with the bytes in hand.
ReplaceResult ReplaceFileWith(const std::string& path, std::string_view bytes);

// As ReplaceFileWith(path, bytes); false when any step fails.
bool ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace files

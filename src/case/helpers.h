#pragma once
// Small helpers shared by the engine, the listings, the studies and the case commands.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace casemodel {

// b when b > a, else a (so equal values give the first).
inline double Max(double a, double b) { return b > a ? b : a; }
// a when b > a, else b.
inline double Min(double a, double b) { return b > a ? a : b; }
// a / b in double precision; 0 for a zero divisor.
inline double SafeDivide(double a, double b) { return b == 0 ? 0.0 : a / b; }

bool FileExists(const std::string& path);
// Left of the last "/", without it; "" when there is none.
std::string GetFolder(const std::string& path);
// Right of the last "/"; "" when there is none.
std::string GetFileName(const std::string& path);
// Right of the last "/" (the whole path when there is none), cut before its first ".".
std::string GetBaseName(const std::string& path);
// The value through a number pattern ("0", "#", "." and literal characters),
// padded on the left to the pattern's length.
std::string FormatRight(double value, const std::string& format);
// Not empty, no "*", and ".LVC" somewhere in the name in any letter case.
bool IsValidCaseFileName(const std::string& name);

// Letter-case-insensitive comparison of ASCII texts (file names, range names).
bool EqualsNoCase(const std::string& a, const std::string& b);

// A UTF-8 text as a refusal quotes it: control characters, and bytes that start no
// character, as "?", and cut after MessageExcerptLength characters with "..." after, so
// that a paragraph where a number belongs keeps the message short.
inline constexpr std::size_t MessageExcerptLength = 40;
std::string MessageExcerpt(std::string_view text);

// The path of the regular file in folder (given with a trailing "/") whose name equals
// name without regard to letter case: folder & the name as it is on disk. An exact
// match wins; among other matches the first in byte order, so the answer does not
// depend on the order of the directory. "" when no file matches.
std::string FindFileNoCase(const std::string& folder, const std::string& name);

// The file that a save to path would replace: path itself, or a file of its folder whose
// name matches without regard to letter case (FindFileNoCase); "" for none. The saves
// that ask before they replace a file ask about this one and then write it, so that
// "OUT.XLSX" beside "out.xlsx" replaces it rather than adding a second file.
std::string ExistingFileNoCase(const std::string& path);

// The file a save to path may write: path where no file stands, else the file that does
// (ExistingFileNoCase) once replace, asked "File: NAME already exists, overwrite?", has
// said yes; nothing when it says no. Replacing that file keeps a second one of the same
// name away.
std::optional<std::string> ReplaceTarget(const std::string& path,
                                         const std::function<bool(const std::string& question)>& replace);

// The folder a file dialog of the program proposes: the case's folder, except that the
// program folder (rootDirectory), where the default case lives and which may be
// read-only, gives way to the user's home ($HOME) when there is one.
std::string DialogFolder(const std::string& caseFolder, const std::string& rootDirectory);

}  // namespace casemodel

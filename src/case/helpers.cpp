/*
 * Splits paths, formats numbers through a pattern, shortens texts for messages and finds files by
 * name without regard to letter case. The lookups chain: ReplaceTarget asks ExistingFileNoCase,
 * which tries the exact path and then FindFileNoCase in its folder. A save therefore overwrites an
 * existing file whose name differs only in letter case. Path splitting looks only at '/'.
 * Filesystem calls pass an error_code, so a failing call gives false or an empty result instead of
 * throwing.
 */
#include "case/helpers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "files/utf8.h"

namespace casemodel {

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  // With an error_code, a failing status check returns false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

std::string GetFolder(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string GetFileName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

std::string GetBaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Cuts at the first dot, so "run.v2.lvc" gives "run".
  const auto dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Example: 3.14159 through "##0.00" gives intZeros 1 and two fraction digits. It rounds to 314 and
// splits into "3" and "14", then writes "3.14" and pads it to "  3.14".
std::string FormatRight(double value, const std::string& format) {
  // Split the pattern at its decimal point into integer and fraction placeholders.
  const auto point = format.find('.');
  int intZeros = 0;
  int fracDigits = 0;
  int fracZeros = 0;
  // intZeros counts the '0's before the point; fracZeros is the position of the last '0' after it.
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '0' && c != '#') continue;
    if (point == std::string::npos || i < point) {
      if (c == '0') ++intZeros;
    } else {
      ++fracDigits;
      if (c == '0') fracZeros = fracDigits;  // a trailing "#" drops insignificant zeros
    }
  }

  // Round half away from zero at the pattern's decimals.
  const double scale = std::pow(10.0, fracDigits);
  const double rounded = std::round(std::fabs(value) * scale);
  // A value that rounds to zero, such as -0.004 with two decimals, prints without a minus sign.
  const bool negative = value < 0 && rounded != 0;
  std::string digits = std::to_string(static_cast<long long>(rounded));
  // Left-pads with zeros so that at least one integer digit precedes the fraction digits: 50 with
  // two decimals becomes "050".
  if (static_cast<int>(digits.size()) <= fracDigits) digits.insert(0, fracDigits + 1 - digits.size(), '0');
  std::string intPart = digits.substr(0, digits.size() - fracDigits);
  std::string fracPart = digits.substr(digits.size() - fracDigits);
  // A lone zero integer part is dropped, and only '0' placeholders restore it: 0.5 through "#.##"
  // writes ".5", through "0.##" writes "0.5".
  if (intPart == "0") intPart.clear();
  if (static_cast<int>(intPart.size()) < intZeros) intPart.insert(0, intZeros - intPart.size(), '0');
  // Trailing zeros go only beyond the last fraction '0': 1.5 through "0.0#" keeps "5", through
  // "0.00" keeps "50".
  while (static_cast<int>(fracPart.size()) > fracZeros && !fracPart.empty() && fracPart.back() == '0')
    fracPart.pop_back();
  if (negative) intPart = "-" + intPart;

  std::string out;
  bool intWritten = false;
  bool fracWritten = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    const bool inFraction = point != std::string::npos && i > point;
    if (c == '0' || c == '#') {
      // The whole integer part goes at the first integer placeholder and the whole fraction at the
      // first fraction placeholder. Later placeholders add nothing, so a number wider than the
      // pattern still prints whole.
      if (!inFraction && !intWritten) {
        out += intPart;
        intWritten = true;
      } else if (inFraction && !fracWritten) {
        out += fracPart;
        fracWritten = true;
      }
    } else if (i == point) {
      if (!intWritten) {
        out += intPart;
        intWritten = true;
      }
      out += '.';
    } else {
      out += c;
    }
  }
  // A pattern with no placeholder and no point still gets the number, after its literals.
  if (!intWritten) out += intPart;

  if (out.size() < format.size()) out.insert(0, format.size() - out.size(), ' ');
  return out;
}

bool IsValidCaseFileName(const std::string& name) {
  if (name.empty() || name.find('*') != std::string::npos) return false;
  std::string upper;
  for (unsigned char c : name) upper += static_cast<char>(std::toupper(c));
  // ".LVC" may sit anywhere, so "a.lvc.bak" also passes.
  return upper.find(".LVC") != std::string::npos;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string MessageExcerpt(std::string_view text) {
  std::string shown;
  std::size_t at = 0;
  // Counts decoded characters, not bytes, so a multi-byte character uses one of the 40.
  for (std::size_t characters = 0; at < text.size() && characters < MessageExcerptLength; ++characters) {
    char32_t code = 0;
    const std::size_t length = files::DecodeUtf8(text, at, code);
    if (length == 0 || code < 0x20 || code == 0x7f) {
      shown += '?';
      // A length of 0 skips a single byte, so the loop always moves forward on bad input.
      at += length == 0 ? 1 : length;
    } else {
      shown.append(text, at, length);
      at += length;
    }
  }
  // The ellipsis marks only text left unread; a text of exactly 40 characters gets none.
  return at < text.size() ? shown + "..." : shown;
}

std::string FindFileNoCase(const std::string& folder, const std::string& name) {
  // A name containing '/' would reach outside folder, so it finds nothing.
  if (name.empty() || name.find('/') != std::string::npos) return {};
  std::error_code ec;
  // An empty folder searches the current directory, and the result is then the bare name.
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
  // An exact match is returned without reading the directory.
  if (std::filesystem::is_regular_file(dir / name, ec)) return folder + name;

  std::string found;
  // An error opening or advancing the iterator ends the loop, keeping any match found so far.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    std::error_code entryError;  // a broken link among the entries must not end the search
    if (!EqualsNoCase(entry, name) || !std::filesystem::is_regular_file(it->path(), entryError)) continue;
    // Keeping the smallest name makes the result independent of directory order: "Out.xlsx" wins
    // over "out.xlsx".
    if (found.empty() || entry < found) found = entry;
  }
  return found.empty() ? std::string() : folder + found;
}

std::string ExistingFileNoCase(const std::string& path) {
  if (FileExists(path)) return path;
  const std::size_t slash = path.rfind('/');
  // Without a '/', only the exact name is checked and no letter-case search is made.
  if (slash == std::string::npos) return {};
  // The folder keeps its trailing '/' because FindFileNoCase joins folder and name directly.
  return FindFileNoCase(path.substr(0, slash + 1), path.substr(slash + 1));
}

std::optional<std::string> ReplaceTarget(const std::string& path,
                                         const std::function<bool(const std::string& question)>& replace) {
  const std::string existing = ExistingFileNoCase(path);
  // Where nothing stands, the given path is returned without asking.
  if (existing.empty()) return path;
  if (!replace("File: " + existing + " already exists, overwrite?")) return std::nullopt;
  // The on-disk spelling is returned so that the existing file is overwritten rather than a second
  // one created.
  return existing;
}

namespace {

// Two spellings of one folder ("..", links, a trailing "/") compare equal; empty when it
// cannot be resolved.
std::filesystem::path ResolvedFolder(const std::string& folder) {
  std::error_code ec;
  // weakly_canonical resolves the part of the path that exists and normalizes the rest lexically,
  // so a folder that does not exist yet still compares.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::path(folder), ec);
  if (ec) return {};
  // Drops the empty last component left by a trailing '/', but leaves a root such as "/" alone,
  // since it has no relative path.
  if (!resolved.has_filename() && resolved.has_relative_path()) resolved = resolved.parent_path();
  return resolved;
}

}  // namespace

std::string DialogFolder(const std::string& caseFolder, const std::string& rootDirectory) {
  const char* home = std::getenv("HOME");
  // Without HOME or either folder, the case folder is kept.
  if (!home || !*home || caseFolder.empty() || rootDirectory.empty()) return caseFolder;
  const std::filesystem::path folder = ResolvedFolder(caseFolder);
  // Two folders that both fail to resolve give empty paths, which the !folder.empty() test keeps
  // from counting as equal.
  return !folder.empty() && folder == ResolvedFolder(rootDirectory) ? std::string(home) : caseFolder;
}

}  // namespace casemodel

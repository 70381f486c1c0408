// The XML of the workbook parts through pugixml: parsing, names without their prefix,
// numbers, flags and the escaped strings.

#include "sheets/xlsx_xml.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "files/utf8.h"
#include "sheets/errors.h"
#include "sheets/xml_text.h"

namespace sheets::xml {

namespace {

// A part in UTF-16 starts with its byte-order mark or with "<" as a 16-bit unit.
bool IsUtf16(std::string_view data) {
  // FF FE and FE FF are the two byte-order marks; bytes FF and FE never occur in UTF-8, so such
  // parts have to be let through before the UTF-8 test in Parse.
  return data.starts_with("\xFF\xFE") || data.starts_with("\xFE\xFF") || data.starts_with(std::string_view("<\0", 2)) ||
         data.starts_with(std::string_view("\0<", 2));
}

// Reads one escape at at, so "_x0041_" gives 0x41. It gives nullopt when fewer than seven
// characters remain, an underscore or the lowercase x is missing, or any of the four digits is not
// hex.
std::optional<unsigned> EscapedUnit(std::string_view text, size_t at) {
  if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') {
    return std::nullopt;
  }
  unsigned unit = 0;
  for (size_t i = at + 2; i < at + 6; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  // The four digits were checked as hex, so this parse cannot fail and gives at most 0xFFFF.
  std::from_chars(text.data() + at + 2, text.data() + at + 6, unit, 16);
  return unit;
}

}  // namespace

pugi::xml_document Parse(const std::string& data, const std::string& part) {
  // pugixml passes any byte through; an XML part is UTF-8 or UTF-16.
  if (!IsUtf16(data) && !IsUtf8(data)) throw FileError("Workbook part " + part + " is not valid UTF-8");
  pugi::xml_document document;
  // A cell text of spaces alone is a value; keep it.
  if (!document.load_buffer(data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) {
    throw FileError("Damaged workbook part: " + part);
  }
  return document;
}

std::string_view LocalName(const char* name) {
  std::string_view text(name);
  size_t colon = text.find(':');
  // Cuts at the first colon, so "x:sheet" gives "sheet"; a name without a colon comes back whole.
  return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

pugi::xml_node Child(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_node child : node.children()) {
    if (LocalName(child.name()) == name) return child;
  }
  return {};
}

pugi::xml_attribute Attribute(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    if (LocalName(attribute.name()) == name) return attribute;
  }
  return {};
}

std::optional<long long> Integer(std::string_view text) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Every character must be consumed, so "12 " and "12a" fail. A leading '-' parses, but '+' or a
  // space does not, and values out of range fail.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

double Number(std::string_view text, const std::string& where) {
  // Only trailing blanks are trimmed: "1.5 " parses, but " 1.5" throws. "inf" and "nan" parse but
  // fail the finite check, and "1e400" fails as out of range.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    throw FileError("Damaged number in " + where);
  }
  return value;
}

bool On(pugi::xml_node flag) {
  if (!flag) return false;
  pugi::xml_attribute value = Attribute(flag, "val");
  if (!value) return true;
  std::string_view text = value.value();
  // Any other val, such as "single", counts as on.
  return text != "0" && text != "false" && text != "none";
}

bool Flag(pugi::xml_attribute attribute) {
  std::string_view text = attribute.value();
  // A missing attribute reads as empty in pugixml and so is false.
  return text == "1" || text == "true";
}

std::string DecodeEscapes(std::string_view text) {
  // Text without "_x" is copied unchanged.
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    auto unit = EscapedUnit(text, at);
    if (!unit) {
      out += text[at++];
      continue;
    }
    unsigned code = *unit;
    size_t used = 7;
    if (code >= 0xD800 && code < 0xDC00) {
      auto low = EscapedUnit(text, at + 7);
      if (low && *low >= 0xDC00 && *low < 0xE000) {
        // A high unit followed by a low one forms one character: _xD83D__xDE00_ gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600 and uses 14 characters.
        code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
        used = 14;
      }
    }
    // Only an unpaired surrogate still falls in this range; with used at 7, the unit after it is
    // read on its own on the next turn.
    if (code >= 0xD800 && code < 0xE000) {
      out += text.substr(at, used);  // a lone surrogate has no UTF-8 form: kept as written
    } else {
      // _x005F_ becomes "_" and scanning resumes after it, so "_x005F_x0041_" yields the literal
      // "_x0041_".
      files::AppendUtf8(out, code);
    }
    at += used;
  }
  return out;
}

std::string ItemText(pugi::xml_node item) {
  std::string text;
  for (pugi::xml_node child : item.children()) {
    std::string_view name = LocalName(child.name());
    if (name == "t") {
      text += child.text().get();
    } else if (name == "r") {
      text += Child(child, "t").text().get();
    }
  }
  // Runs are joined before decoding. A run without <t> adds nothing, and other children of the
  // item are ignored.
  return DecodeEscapes(text);
}

}  // namespace sheets::xml

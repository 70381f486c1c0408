#pragma once
// How the reader takes the XML of a workbook part: elements and attributes by their
// local name (any namespace prefix), numbers and flags as the parts write them, and the
// _xHHHH_ escapes of their strings. Internal to the layer.

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace sheets::xml {

// A part parsed; FileError when it is neither UTF-8 nor UTF-16, or no XML.
pugi::xml_document Parse(const std::string& data, const std::string& part);

std::string_view LocalName(const char* name);

// The first child element of that local name, or none.
pugi::xml_node Child(pugi::xml_node node, std::string_view name);

// Each child element of that local name, in order.
template <typename Visit>
void Children(pugi::xml_node node, std::string_view name, Visit visit) {
  for (pugi::xml_node child : node.children()) {
    if (LocalName(child.name()) == name) visit(child);
  }
}

pugi::xml_attribute Attribute(pugi::xml_node node, std::string_view name);

// The whole text as a decimal integer, or nullopt.
std::optional<long long> Integer(std::string_view text);

// The text as a finite number, blanks after it allowed; FileError naming where otherwise.
double Number(std::string_view text, const std::string& where);

// A flag element such as <b/> or <u val="single"/>: on unless its val turns it off.
bool On(pugi::xml_node flag);

// A boolean attribute: "1" or "true".
bool Flag(pugi::xml_attribute attribute);

// Strings in the file write characters XML cannot hold as _xHHHH_ (a UTF-16 unit);
// "_x005F_" is the underscore that keeps a literal "_xHHHH_" from being read as one.
std::string DecodeEscapes(std::string_view text);

// The text of a string item: its own <t>, or the <t> of each rich-text run.
std::string ItemText(pugi::xml_node item);

}  // namespace sheets::xml

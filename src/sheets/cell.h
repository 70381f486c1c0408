#pragma once
// One cell: a value (empty, number or text) and the formats the program sets.

#include <string>
#include <variant>

namespace sheets {

// Horizontal alignment codes as the program passes them.
enum class HorizontalAlignment : int { General = 1, Left = -4131, Center = -4108, Right = -4152 };

using CellValue = std::variant<std::monostate, double, std::string>;

struct CellFormat {
  std::string numberFormat = "General";
  bool bold = false;
  bool underline = false;
  bool wrapText = false;
  HorizontalAlignment alignment = HorizontalAlignment::General;
  bool operator==(const CellFormat&) const = default;
};

struct Cell {
  CellValue value;
  CellFormat format;
  bool IsBlank() const { return value.index() == 0 && format == CellFormat{}; }
};

}  // namespace sheets

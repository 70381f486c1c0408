#pragma once
// Chart descriptions: what a chart shows, not how it is drawn (the window layer draws
// them). Series refer to cells by reference text, so a chart follows its cells:
// Calculate reads the current values again.

#include <optional>
#include <string>
#include <vector>

#include "sheets/cell.h"

namespace sheets {

class Worksheet;

// Value-axis scale codes as the program passes them.
enum class ScaleType : int { Linear = -4132, Logarithmic = -4133 };

// Tick-mark code as the program passes it.
inline constexpr int kTickMarkNone = -4142;

struct ValueAxis {
  ScaleType scaleType = ScaleType::Linear;
  std::optional<double> minimum;    // none: chosen from the data
  std::optional<double> crossesAt;  // none: the category axis crosses automatically
  std::string title;
  int minorTickMark = kTickMarkNone;
};

// References are "=Sheet!$B$7:$B$13", "$B$7:$B$13" (the chart's own sheet), a defined
// name "p_pred" or "Sheet!p_pred". Empty references are unused.
struct Series {
  std::string name;  // shown when nameRef is empty
  std::string nameRef;
  std::string categoriesRef;
  std::string valuesRef;
  std::string errorPlusRef;   // custom error-bar extents above each value
  std::string errorMinusRef;  // and below it

  // Filled by Chart::Calculate. A value cell that holds no number gives NaN (no point).
  std::string shownName;
  std::vector<std::string> categories;
  std::vector<double> values;
  std::vector<double> errorPlus;
  std::vector<double> errorMinus;
};

struct Chart {
  std::string name;
  std::string title;
  std::string categoryTitle;
  ValueAxis valueAxis;
  std::vector<Series> series;

  // Reads every series from the cells of owner's workbook; throws Error when a
  // reference does not resolve.
  void Calculate(const Worksheet& owner);
};

}  // namespace sheets

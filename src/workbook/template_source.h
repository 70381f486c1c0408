#pragma once
// The template workbook's text source (data/template): statements that build its sheets,
// cells, formats and names, and chart blocks that are kept apart, because the .xlsx
// writer cannot write charts whose error bars come from cells. The build turns the
// source into "Limn.xlsx" and "Limn.charts"; opening the template attaches the charts.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sheets/model.h"

namespace workbook {

// A statement that cannot be carried out; what() names the file and line.
class TemplateError : public std::runtime_error {
 public:
  explicit TemplateError(const std::string& what) : std::runtime_error(what) {}
};

struct TemplateChart {
  std::string sheet;
  sheets::Chart chart;
  std::string text;  // the block as written in the source, for "Limn.charts"
};

struct Template {
  std::shared_ptr<sheets::Workbook> workbook;
  std::vector<TemplateChart> charts;
};

// Builds a workbook of app from the source texts, given as (name, text) pairs in order.
// Throws TemplateError.
Template BuildTemplate(sheets::Application& app, const std::vector<std::pair<std::string, std::string>>& sources);

// The charts file: each chart block after a "sheet" line naming its sheet.
std::string ChartsText(const std::vector<TemplateChart>& charts);
// Reads a charts file (chart blocks and the "sheet" lines before them). Throws TemplateError.
std::vector<TemplateChart> ReadCharts(const std::string& text, const std::string& sourceName);

// Adds each chart to its sheet of workbook, replacing a chart of the same name, and
// reads its series once. Throws TemplateError for a missing sheet or a series that does
// not resolve.
void AttachCharts(sheets::Workbook& workbook, const std::vector<TemplateChart>& charts);

}  // namespace workbook

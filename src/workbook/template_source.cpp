#include "workbook/template_source.h"

#include <charconv>
#include <sstream>

#include "sheets/errors.h"

namespace workbook {

namespace {

std::string Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return std::string(text.substr(begin, end - begin + 1));
}

// Splits "word rest" at the first blank.
std::pair<std::string, std::string> Head(const std::string& line) {
  size_t blank = line.find_first_of(" \t");
  if (blank == std::string::npos) return {line, ""};
  return {line.substr(0, blank), Trim(std::string_view(line).substr(blank))};
}

std::optional<double> WholeNumber(const std::string& text) {
  double value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

// One `cells` field: quoted text, an empty cell, a number or text.
sheets::CellValue FieldValue(const std::string& field) {
  if (field.empty()) return std::monostate{};
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    std::string text;
    for (size_t i = 1; i + 1 < field.size(); ++i) {
      text += field[i];
      if (field[i] == '"' && field[i + 1] == '"' && i + 2 < field.size()) ++i;
    }
    return text;
  }
  if (auto number = WholeNumber(field)) return *number;
  return field;
}

// Splits at "|" outside double quotes.
std::vector<std::string> Fields(std::string_view text) {
  std::vector<std::string> fields;
  std::string current;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == '|' && !quoted) {
      fields.push_back(Trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
  fields.push_back(Trim(current));
  return fields;
}

int ColumnNumber(const std::string& letters) {
  auto ref = sheets::TryParseRange(letters + "1");
  if (!ref || ref->first != ref->last) throw sheets::Error("not a column: " + letters);
  return ref->first.column;
}

sheets::HorizontalAlignment AlignmentNamed(const std::string& word) {
  if (word == "left") return sheets::HorizontalAlignment::Left;
  if (word == "center") return sheets::HorizontalAlignment::Center;
  if (word == "right") return sheets::HorizontalAlignment::Right;
  if (word == "general") return sheets::HorizontalAlignment::General;
  throw sheets::Error("unknown alignment " + word);
}

class Parser {
 public:
  Parser(sheets::Workbook* workbook, std::vector<TemplateChart>& charts) : workbook_(workbook), charts_(charts) {}

  void Parse(const std::string& sourceName, const std::string& text) {
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
      ++number;
      std::string line = Trim(raw);
      try {
        if (chart_) {
          ChartLine(line);
        } else if (!line.empty() && line.front() != '#') {
          Statement(line);
        }
      } catch (const std::exception& e) {
        throw TemplateError(sourceName + ":" + std::to_string(number) + ": " + e.what());
      }
    }
    if (chart_) throw TemplateError(sourceName + ": chart " + chart_->chart.name + " has no end");
  }

 private:
  void Statement(const std::string& line) {
    auto [word, rest] = Head(line);
    if (word == "sheet") return StartSheet(rest);
    if (sheetName_.empty()) throw sheets::Error("no sheet named yet");
    if (word == "chart") {
      chart_ = TemplateChart{sheetName_, {}, "chart " + rest + "\n"};
      chart_->chart.name = rest;
      return;
    }
    if (!workbook_) throw sheets::Error("only sheet and chart statements belong here");
    auto [argument, value] = Head(rest);
    if (word == "width") {
      size_t colon = argument.find(':');
      int first = ColumnNumber(argument.substr(0, colon));
      int last = colon == std::string::npos ? first : ColumnNumber(argument.substr(colon + 1));
      auto width = WholeNumber(value);
      if (!width || *width < 0 || *width > 255 || last < first) throw sheets::Error("bad width");
      for (int column = first; column <= last; ++column) sheet_->SetColumnWidth(column, *width);
    } else if (word == "cells") {
      size_t colon = rest.find(':');
      if (colon == std::string::npos) throw sheets::Error("cells needs CELL: fields");
      sheets::Range cell = sheet_->Range(Trim(rest.substr(0, colon)));
      int column = 0;
      for (const std::string& field : Fields(std::string_view(rest).substr(colon + 1))) {
        sheets::CellValue fieldValue = FieldValue(field);
        if (noQuotes_ && fieldValue.index() == 2 && std::get<2>(fieldValue).find('"') != std::string::npos) {
          throw sheets::Error("a text of this sheet may not hold a double quote");
        }
        if (fieldValue.index() != 0) cell.Offset(0, column).SetValue(fieldValue);
        ++column;
      }
    } else if (word == "format") {
      if (value.empty()) throw sheets::Error("format needs a number format");
      sheet_->Range(argument).SetNumberFormat(value);
    } else if (word == "bold") {
      sheet_->Range(rest).SetBold(true);
    } else if (word == "underline") {
      sheet_->Range(rest).SetUnderline(true);
    } else if (word == "align") {
      sheet_->Range(argument).SetHorizontalAlignment(AlignmentNamed(value));
    } else if (word == "name") {
      workbook_->AddName(argument, sheet_->Range(value));
    } else if (word == "localname") {
      sheet_->AddName(argument, sheet_->Range(value));
    } else if (word == "gridlines") {
      if (rest != "off" && rest != "on") throw sheets::Error("gridlines on or off");
      sheet_->SetDisplayGridlines(rest == "on");
    } else {
      throw sheets::Error("unknown statement " + word);
    }
  }

  void StartSheet(const std::string& name) {
    if (name.empty()) throw sheets::Error("sheet needs a name");
    sheetName_ = name;
    // The key sheet's names end up as quoted fields of case files.
    noQuotes_ = sheets::SameName(name, "key");
    if (!workbook_) return;
    sheet_ = workbook_->FindSheet(name);
    if (!sheet_) sheet_ = workbook_->AddSheetAt(workbook_->SheetCount() + 1, name);
  }

  void ChartLine(const std::string& line) {
    if (line.empty() || line.front() == '#') return;
    auto [word, rest] = Head(line);
    chart_->text += (word == "end" ? "" : "  ") + line + "\n";
    sheets::Chart& chart = chart_->chart;
    if (word == "end") {
      charts_.push_back(std::move(*chart_));
      chart_.reset();
    } else if (word == "title") {
      chart.title = rest;
    } else if (word == "category-title") {
      chart.categoryTitle = rest;
    } else if (word == "value-title") {
      chart.valueAxis.title = rest;
    } else if (word == "scale") {
      if (rest != "linear" && rest != "log") throw sheets::Error("scale linear or log");
      chart.valueAxis.scaleType = rest == "log" ? sheets::ScaleType::Logarithmic : sheets::ScaleType::Linear;
    } else if (word == "minimum" || word == "crosses-at") {
      auto number = WholeNumber(rest);
      if (!number) throw sheets::Error(word + " needs a number");
      (word == "minimum" ? chart.valueAxis.minimum : chart.valueAxis.crossesAt) = *number;
    } else if (word == "series") {
      chart.series.push_back({});
      chart.series.back().name = rest;
    } else {
      if (chart.series.empty()) throw sheets::Error(word + " outside a series");
      sheets::Series& series = chart.series.back();
      if (word == "name-ref") series.nameRef = rest;
      else if (word == "categories") series.categoriesRef = rest;
      else if (word == "values") series.valuesRef = rest;
      else if (word == "error-plus") series.errorPlusRef = rest;
      else if (word == "error-minus") series.errorMinusRef = rest;
      else throw sheets::Error("unknown chart statement " + word);
    }
  }

  sheets::Workbook* workbook_;
  std::vector<TemplateChart>& charts_;
  std::string sheetName_;
  std::shared_ptr<sheets::Worksheet> sheet_;
  bool noQuotes_ = false;
  std::optional<TemplateChart> chart_;
};

}  // namespace

Template BuildTemplate(sheets::Application& app, const std::vector<std::pair<std::string, std::string>>& sources) {
  Template result;
  result.workbook = app.AddWorkbook();
  auto placeholder = result.workbook->Sheet(1);
  try {
    Parser parser(result.workbook.get(), result.charts);
    for (const auto& [name, text] : sources) parser.Parse(name, text);
    if (result.workbook->SheetCount() < 2) throw TemplateError("the source names no sheet");
    placeholder->Delete();
    result.workbook->Sheet(1)->Activate();
    AttachCharts(*result.workbook, result.charts);
  } catch (...) {
    result.workbook->Close();
    throw;
  }
  return result;
}

std::string ChartsText(const std::vector<TemplateChart>& charts) {
  std::string text = "# The template's charts; generated from data/template, do not edit.\n";
  for (const TemplateChart& chart : charts) text += "sheet " + chart.sheet + "\n" + chart.text;
  return text;
}

std::vector<TemplateChart> ReadCharts(const std::string& text, const std::string& sourceName) {
  std::vector<TemplateChart> charts;
  Parser(nullptr, charts).Parse(sourceName, text);
  return charts;
}

void AttachCharts(sheets::Workbook& workbook, const std::vector<TemplateChart>& charts) {
  for (const TemplateChart& chart : charts) {
    auto sheet = workbook.FindSheet(chart.sheet);
    if (!sheet) throw TemplateError("chart " + chart.chart.name + ": no sheet " + chart.sheet);
    std::erase_if(sheet->Charts(), [&](const sheets::Chart& c) { return sheets::SameName(c.name, chart.chart.name); });
    sheets::Chart& attached = sheet->AddChart(chart.chart.name);
    attached = chart.chart;
    try {
      attached.Calculate(*sheet);
    } catch (const sheets::Error& e) {
      throw TemplateError("chart " + chart.chart.name + ": " + e.what());
    }
  }
}

}  // namespace workbook

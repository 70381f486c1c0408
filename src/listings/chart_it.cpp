#include "listings/chart_it.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "sheets/errors.h"
#include "sheets/model.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace listings {

using namespace casemodel;

namespace {

// Minor tick marks outside the axis, as the chart's value axis takes the code.
constexpr int TickMarkOutside = 3;

// The fixed rows of the names: the template has "p_label" at B3, so the first segment
// lies on row 7 and the whole water body on row 7 + Nseg.
constexpr int FirstRow = 7;
// "p_obs" points here while observed values are not plotted.
constexpr const char* NoObservedCell = "A40";

// A double rounded to single precision; beyond its range an infinity, not a wrap.
float ToSingle(double value) {
  constexpr double most = std::numeric_limits<float>::max();
  if (value > most) return std::numeric_limits<float>::infinity();
  if (value < -most) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

void Show(Program& program, const std::string& text) { program.host->MessageBox(text, MessageIcon::None, ""); }

std::string Rows(const char* column, int first, int last) {
  return column + std::to_string(first) + ":" + column + std::to_string(last);
}

// The chart of the first chart object of "plot_plot", or null after the message.
sheets::Chart* PlotChart(Program& program, std::shared_ptr<sheets::Worksheet>& owner) {
  auto book = workbook::TemplateWorkbook(program);
  owner = book ? book->FindSheet("plot_plot") : nullptr;
  if (!owner || owner->Charts().empty()) {
    Show(program, workbook::MissingSheetMessage("plot_plot"));
    return nullptr;
  }
  return &owner->Charts().front();
}

// Crossing and minimum automatic, the scale and its minor tick marks as chosen.
void ResetValueAxis(sheets::Chart& chart, bool logScale) {
  sheets::ValueAxis& axis = chart.valueAxis;
  axis.crossesAt.reset();
  axis.minimum.reset();
  axis.scaleType = logScale ? sheets::ScaleType::Logarithmic : sheets::ScaleType::Linear;
  axis.minorTickMark = logScale ? TickMarkOutside : sheets::kTickMarkNone;
}

void PutNumber(sheets::Range cell, float value, const char* format) {
  cell.SetValue(value);
  if (format) cell.SetNumberFormat(format);
}

// One row per segment and one for the whole water body, below the origin; returns the
// lowest plotted value, bar ends included.
float WriteRows(Program& program, const sheets::Range& origin, const PlotChoices& choices) {
  const CaseData& data = program.caseData;
  const ModelResults& results = program.results;
  const int v = choices.variable;
  const bool bars = choices.barWidth > 0;
  float lowest = NoDataLowest;
  for (int i = 1; i <= data.Nseg + 1; ++i) {
    sheets::Range row = origin.Offset(i + 3, 0);
    row.SetValue(data.segments[i].name);

    const Real P = results.predicted[i][v];
    if (P > 0) {
      const Real cvp = ToSingle(std::sqrt(static_cast<double>(results.predictedVariance[i][v])) / P);
      PutNumber(row.Offset(0, 1), P, "0.0");
      if (std::isfinite(cvp)) PutNumber(row.Offset(0, 2), cvp, "0.00");
      lowest = std::min(lowest, P);
      if (bars) {
        if (auto bar = MultiplicativeBar(P, cvp, choices.barWidth)) {
          PutNumber(row.Offset(0, 7), bar->lower, nullptr);
          PutNumber(row.Offset(0, 8), bar->upper, nullptr);
          if (bar->low > 0) lowest = std::min(lowest, bar->low);
        }
      }
    }

    const MeanCv& observed = data.segments[i].observed[v];
    const Real O = observed.mean;
    if (O > 0) {
      PutNumber(row.Offset(0, 3), O, "0.0");
      PutNumber(row.Offset(0, 4), observed.cv, "0.00");
      // Observed values set the log axis whether or not they are plotted.
      lowest = std::min(lowest, O);
      if (bars && choices.plotObserved) {
        if (auto bar = MultiplicativeBar(O, observed.cv, choices.barWidth)) {
          PutNumber(row.Offset(0, 9), bar->lower, nullptr);
          PutNumber(row.Offset(0, 10), bar->upper, nullptr);
          if (bar->low > 0) lowest = std::min(lowest, bar->low);
        }
      }
    }
  }
  return lowest;
}

// While observed values are not plotted "p_obs" names a cell that, from 33 segments on,
// holds a segment name: the series on it is emptied so that nothing of it is drawn.
void DropObservedSeries(sheets::Chart& chart, const sheets::Worksheet& owner, const sheets::Range& observed) {
  auto book = owner.Parent();
  for (sheets::Series& series : chart.series) {
    auto range = book->Resolve(series.valuesRef, &owner);
    if (!range || &range->Sheet() != &observed.Sheet() || !(range->Ref() == observed.Ref())) continue;
    series.categories.clear();
    series.values.clear();
    series.errorPlus.clear();
    series.errorMinus.clear();
  }
}

}  // namespace

std::optional<ErrorBar> MultiplicativeBar(float x, float cv, float width) {
  ErrorBar bar;
  bar.f = ToSingle(std::exp(static_cast<double>(cv) * width));
  bar.low = ToSingle(x / static_cast<double>(bar.f));
  bar.lower = ToSingle((1.0 - 1.0 / bar.f) * x);
  bar.upper = ToSingle((static_cast<double>(bar.f) - 1.0) * x);
  if (!(bar.f > 0) || !std::isfinite(bar.lower) || std::isnan(bar.upper)) return std::nullopt;
  if (!std::isfinite(bar.upper)) bar.upper = std::numeric_limits<float>::max();
  if (!(bar.low > 0)) {
    bar.low = 0;
    bar.lower = x;
  }
  return bar;
}

double LogAxisMinimum(float lowest) {
  if (!(lowest > 0) || !std::isfinite(lowest)) lowest = NoDataLowest;
  const double minimum = std::pow(10.0, std::floor(std::log(static_cast<double>(lowest)) / 2.303));
  return minimum > 0 ? minimum : std::numeric_limits<double>::min();
}

int FirstPlotEntry(int entryCount) {
  if (entryCount >= 2) return 1;
  return entryCount == 1 ? 0 : -1;
}

ChartResult ChartIt(Program& program, const PlotChoices& choices, const DrawPicture& draw) {
  if (!program.HasValidResults()) return ChartResult::NoValidRun;
  if (choices.variable < 1 || choices.variable > MaxVariables) return ChartResult::NotDrawn;
  workbook::ExcelLink& link = workbook::Link(program);
  try {
    std::shared_ptr<sheets::Worksheet> owner;
    sheets::Chart* chart = PlotChart(program, owner);
    link.CurrentWkChart = chart;
    if (!chart) return ChartResult::NotDrawn;
    ResetValueAxis(*chart, choices.logScale);

    if (!workbook::StartSheet(program, "Plot")) return ChartResult::NotDrawn;
    sheets::Worksheet& sheet = *link.currentSheet;
    sheets::Range label = sheet.Range("p_label");
    const sheets::Range origin = label.Offset(0, -1);
    link.Hdr()->Range("header_plot").CopyTo(origin);
    label.SetValue(program.dictionary.variableNames[choices.variable]);

    const float lowest = WriteRows(program, origin, choices);
    if (choices.logScale) {
      const double minimum = LogAxisMinimum(lowest);
      chart->valueAxis.minimum = minimum;
      chart->valueAxis.crossesAt = minimum;
    }

    const int last = FirstRow + program.caseData.Nseg;
    sheet.AddName("p_segs", sheet.Range(Rows("A", FirstRow, last)));
    sheet.AddName("p_pred", sheet.Range(Rows("B", FirstRow, last)));
    const sheets::Range observed =
        choices.plotObserved ? sheet.Range(Rows("D", FirstRow, last)) : sheet.Range(NoObservedCell);
    sheet.AddName("p_obs", observed);

    chart->Calculate(*owner);
    if (!choices.plotObserved) DropObservedSeries(*chart, *owner, observed);

    sheet.DeletePictures();
    program.DebugBox("DEBUG 16: frmPlot: About to perform CurrentWKChart.copy picture ");
    ChartPicture picture = draw(*chart);
    // Two rows below the whole water body's row.
    sheet.AddPicture(sheet.Range("A" + std::to_string(last + 2)), std::move(picture.bytes), picture.widthPoints,
                     picture.heightPoints);

    // The bar extents were for the picture only.
    sheet.Range("G7:Z100").ClearContents();
    if (program.caseData.modelOptions[OutputDestinationOption] == ExcelWorkbook) {
      // Extends the used range, which delivery copies, over the picture.
      sheet.Range("J" + std::to_string(last + 32)).SetValue(" ");
    }
    return ChartResult::Drawn;
  } catch (const sheets::Error& error) {
    Show(program, error.what());
    return ChartResult::NotDrawn;
  }
}

}  // namespace listings

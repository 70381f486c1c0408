// The load-response chart as the window draws it: its scale labels along the x axis.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "case/case_file.h"
#include "engine/run_driver.h"
#include "scripted_prompts.h"
#include "studies/windows/frm_response.h"
#include "test_program.h"
#include "toolbar_test.h"
#include "ui/chart_image.h"
#include "workbook/key_sheet.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

// The chart keeps part of a label's share of the plot for padding: a label at most this
// share of it wide is sure to be drawn whole at the axis's font.
constexpr double kSureFitShare = 2.0 / 3;

// Every scale label of the chart drawn at the size of the window's picture shows its
// whole text within its category's share of the plot. Labels that fit there at the
// axis's own font, measured in that font, stay at it: upright and as high as the value
// labels. Wider ones may be drawn smaller or turned, as the machine's font asks.
TEST(ResponseChart, EveryScaleLabelShowsWholeWithinItsSlotAtTheWindowsSize) {
  struct Case {
    const char* low;
    const char* high;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"0.2", "2.0", {"0.20", "0.40", "0.60", "0.80", "1.00", "1.20", "1.40", "1.60", "1.80", "2.00"}},
      {"0.2",
       "1500",
       {"0.20", "166.84", "333.49", "500.13", "666.78", "833.42", "1000.07", "1166.71", "1333.36", "1500.00"}},
  };
  // The font the chart gives an axis's labels.
  QChart probe;
  auto* probeAxis = new QCategoryAxis;  // owned by probe
  probe.addAxis(probeAxis, Qt::AlignBottom);
  const QFontMetricsF fullFont(probeAxis->labelsFont());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.low) + " to " + c.high);
    testsupport::TestProgram tp;
    tp->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
    workbook::CreateExcel(*tp);
    workbook::LoadExcel(*tp);
    workbook::ReadKeySheet(*tp);
    readlvc(*tp, LIMNOVA_PROGRAM_DIR "/Default.lvc");
    engine::RunModel(*tp);
    ASSERT_EQ(tp->resultsValid, 1);
    ui::ScriptedPrompts prompts;
    studies::frmResponse window(*tp, prompts, {});
    window.show();
    window.findChild<QLineEdit*>("txtScale0")->setText(c.low);
    window.findChild<QLineEdit*>("txtScale1")->setText(c.high);
    testsupport::TriggerButton(window, "Run");
    ASSERT_TRUE(window.ResultShown());

    const sheets::Chart* chart = workbook::Link(*tp).CurrentWkChart;
    ASSERT_NE(chart, nullptr);
    const QSize size = window.findChild<QLabel*>("Image1")->contentsRect().size();
    ASSERT_EQ(window.Picture().size(), size);
    const ui::DrawnAxes axes = ui::DrawnAxisLabels(*chart, size);
    ASSERT_EQ(axes.categoryLabels.size(), c.labels.size());
    ASSERT_FALSE(axes.valueLabels.empty());
    const double slot = axes.plotArea.width() / static_cast<double>(c.labels.size());
    const bool fit = std::all_of(c.labels.begin(), c.labels.end(), [&](const std::string& label) {
      return fullFont.horizontalAdvance(QString::fromStdString(label)) <= slot * kSureFitShare;
    });
    for (size_t j = 0; j < c.labels.size(); ++j) {
      SCOPED_TRACE(c.labels[j]);
      const QRectF& place = axes.categoryLabels[j].place;
      EXPECT_EQ(axes.categoryLabels[j].text.toStdString(), c.labels[j]);
      EXPECT_GE(place.left(), axes.plotArea.left() + slot * static_cast<double>(j));
      EXPECT_LE(place.right(), axes.plotArea.left() + slot * static_cast<double>(j + 1));
      EXPECT_LE(place.bottom(), size.height());
      if (fit) {
        EXPECT_EQ(place.height(), axes.valueLabels[0].place.height());
        EXPECT_GE(place.width(), fullFont.horizontalAdvance(QString::fromStdString(c.labels[j])));
      }
    }
  }
}

}  // namespace

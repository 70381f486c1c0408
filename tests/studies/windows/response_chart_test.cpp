// The load-response chart as the window draws it: its scale labels along the x axis.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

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

// Every scale label of the chart drawn at the size of the window's picture shows its
// whole text within its category's share of the plot; labels that fit stay at the
// axis's font, as high as the value labels.
TEST(ResponseChart, EveryScaleLabelShowsWholeWithinItsSlotAtTheWindowsSize) {
  struct Case {
    const char* low;
    const char* high;
    std::vector<std::string> labels;
    bool asTheValueLabels;
  };
  const Case cases[] = {
      {"0.2", "2.0", {"0.20", "0.40", "0.60", "0.80", "1.00", "1.20", "1.40", "1.60", "1.80", "2.00"}, true},
      {"0.2",
       "1500",
       {"0.20", "166.84", "333.49", "500.13", "666.78", "833.42", "1000.07", "1166.71", "1333.36", "1500.00"},
       false},
  };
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
    for (size_t j = 0; j < c.labels.size(); ++j) {
      SCOPED_TRACE(c.labels[j]);
      const QRectF& place = axes.categoryLabels[j].place;
      EXPECT_EQ(axes.categoryLabels[j].text.toStdString(), c.labels[j]);
      EXPECT_GE(place.left(), axes.plotArea.left() + slot * static_cast<double>(j));
      EXPECT_LE(place.right(), axes.plotArea.left() + slot * static_cast<double>(j + 1));
      EXPECT_LE(place.bottom(), size.height());
      EXPECT_EQ(place.height() == axes.valueLabels[0].place.height(), c.asTheValueLabels);
    }
  }
}

}  // namespace

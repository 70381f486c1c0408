/*
 * Tests how the coefficient editor maps its 29 boxes: the means of coefficients 1 to 17, then the
 * CVs of coefficients 1 to 12. The fixture gives every coefficient and every dictionary default a
 * distinct mean and CV, so a box tied to the wrong field shows. The tests check ShowCoefficients,
 * StoreCoefficients, ShowDefaultCoefficients and CoefficientBoxField. They also check how a
 * dictionary count smaller than the box count leaves boxes unused.
 */
#include "editors/coefficients.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "test_program.h"

namespace {

using casemodel::CaseData;
using casemodel::MeanCv;
using editors::BoxTexts;

class CoefficientsTest : public ::testing::Test {
 protected:
  CoefficientsTest() {
    // Distinct means and CVs for every slot tell a box that shows the wrong field.
    for (int k = 1; k <= casemodel::MaxCoefficients; ++k) {
      // For k = 3 the case holds mean 3 and CV 0.03, and the default is 3.5 and 0.003.
      data().coefficients[k] = {static_cast<float>(k), static_cast<float>(k) / 100};
      program->dictionary.coefficientDefaults[k] = {static_cast<float>(k) + 0.5f, static_cast<float>(k) / 1000};
    }
    program->resultsValid = 1;
  }

  CaseData& data() { return program->caseData; }

  testsupport::TestProgram program;
};

TEST_F(CoefficientsTest, MeansFillTheFirstSeventeenBoxesAndTheFirstTwelveCvsTheRest) {
  const BoxTexts boxes = editors::ShowCoefficients(*program);
  ASSERT_EQ(boxes.size(), 29u);
  // Box k-1 shows the mean of coefficient k.
  for (int k = 1; k <= 17; ++k) EXPECT_EQ(boxes[k - 1], editors::ShowReal(static_cast<float>(k))) << "mean " << k;
  for (int k = 1; k <= 12; ++k) {
    // The CVs follow the 17 means, so box 17 shows the CV of coefficient 1.
    EXPECT_EQ(boxes[k + 16], editors::ShowReal(static_cast<float>(k) / 100)) << "cv " << k;
  }
}

TEST_F(CoefficientsTest, OkStoresEveryBoxAndLeavesTheCvsWithoutABox) {
  BoxTexts boxes(29);
  // Box b gets 200 + b, so mean k becomes 200 + k - 1 and CV k becomes 200 + k + 16; the CV of
  // coefficient 1 becomes 217.
  for (int box = 0; box < 29; ++box) boxes[box] = std::to_string(200 + box);
  const CaseData before = data();

  editors::StoreCoefficients(*program, boxes);

  for (int k = 1; k <= 17; ++k) EXPECT_EQ(data().coefficients[k].mean, 200.0f + k - 1) << "mean " << k;
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(data().coefficients[k].cv, 200.0f + k + 16) << "cv " << k;
  // Coefficients 13 to 17 have no CV box and slots 18 to 20 have no box at all, so all of them
  // keep their values.
  for (int k = 13; k <= 17; ++k) EXPECT_EQ(data().coefficients[k].cv, before.coefficients[k].cv) << "cv " << k;
  for (int k = 18; k <= 20; ++k) EXPECT_EQ(data().coefficients[k], before.coefficients[k]) << "slot " << k;
  EXPECT_EQ(program->resultsValid, 0);
}

TEST_F(CoefficientsTest, DefaultsShowTheDefaultsAndReachTheCaseOnlyThroughOk) {
  const CaseData before = data();
  const BoxTexts defaults = editors::ShowDefaultCoefficients(*program);
  EXPECT_EQ(data(), before) << "Defaults only fills the boxes";

  editors::StoreCoefficients(*program, defaults);
  for (int k = 1; k <= 17; ++k) {
    EXPECT_EQ(data().coefficients[k].mean, program->dictionary.coefficientDefaults[k].mean) << k;
    const float cv = k <= 12 ? program->dictionary.coefficientDefaults[k].cv : before.coefficients[k].cv;
    EXPECT_EQ(data().coefficients[k].cv, cv) << k;
  }
}

TEST_F(CoefficientsTest, TheBoxesFollowTheSmallerOfTheDictionaryAndTheBoxes) {
  struct Case {
    int ncoef;
    int usedMeans;
    int usedCvs;
  };
  // An ncoef above 17 is capped at the box count. An ncoef of 10 uses ten means and ten CVs, and a
  // count of zero or below uses no box.
  for (const Case c : {Case{17, 17, 12}, Case{20, 17, 12}, Case{10, 10, 10}, Case{0, 0, 0}, Case{-3, 0, 0}}) {
    program->dictionary.ncoef = static_cast<casemodel::Int>(c.ncoef);
    const CaseData before = data();
    const BoxTexts shown = editors::ShowCoefficients(*program);

    std::set<std::pair<int, bool>> fields;
    for (int box = 0; box < 29; ++box) {
      const auto field = editors::CoefficientBoxField(program->dictionary, box);
      // For ncoef 10, box 20 shows CV 4 and is used, while box 27 would show CV 11 and stays
      // empty.
      const bool used = box < 17 ? box < c.usedMeans : box - 17 < c.usedCvs;
      EXPECT_EQ(field.has_value(), used) << "ncoef " << c.ncoef << ", box " << box;
      EXPECT_EQ(shown[box].empty(), !used) << "ncoef " << c.ncoef << ", box " << box;
      if (field) {
        // No field may be reached through two boxes.
        EXPECT_TRUE(fields.insert({field->coefficient, field->cv}).second) << "a field in two boxes";
      }
    }

    // Typing 999 in every box must change only the used fields.
    BoxTexts typed(29, "999");
    editors::StoreCoefficients(*program, typed);
    for (int k = 1; k <= 20; ++k) {
      const bool meanUsed = k <= c.usedMeans;
      const bool cvUsed = k <= c.usedCvs;
      EXPECT_EQ(data().coefficients[k].mean, meanUsed ? 999.0f : before.coefficients[k].mean) << c.ncoef << " " << k;
      EXPECT_EQ(data().coefficients[k].cv, cvUsed ? 999.0f : before.coefficients[k].cv) << c.ncoef << " " << k;
    }
    // Restores the data for the next case; ncoef is set anew on each pass.
    data() = before;
  }
}

}  // namespace

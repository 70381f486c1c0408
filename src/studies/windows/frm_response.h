#pragma once
// frmResponse, the modal load-response window: the tributary (or all), the segment (or
// the whole water body), the response variable, the load method and the scale range of
// one study; Run shows its chart, List delivers "load response", Copy Chart puts the
// chart on the clipboard, Metamodel runs the metamodel batch.

#include <functional>
#include <string>

#include <QDialog>
#include <QImage>

#include "case/program.h"
#include "studies/load_response.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;

namespace ui {
class Prompts;
}

namespace studies {

class frmResponse : public QDialog {
  Q_OBJECT

 public:
  // Loads the window: the lists filled with the whole water body, the second variable
  // and "Vary Inflow Concs" chosen, no chart. help opens a help topic. Shown through
  // prompts.RunModal; in batch mode its first showing starts the metamodel batch.
  frmResponse(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
              QWidget* parent = nullptr);

  // The metamodel batch as the toolbar's Metamodel starts it.
  void RunMetamodels();

  // A study's chart is on display (and List and Copy Chart act).
  bool ResultShown() const { return resultShown_; }
  // The chart on display; null when none.
  const QImage& Picture() const { return picture_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void Load();
  // Removes the chart: nothing is shown, List and Copy Chart do nothing.
  void ClearIt();
  void listChosen();
  void scaleEdited(int box);
  // Leaving scale box box: refused while it is empty, holds an unfinished exponent or a
  // number out of range.
  bool scaleLeft(int box);
  // Scale box box holds no number out of range, else it is refused with the range; the
  // two boxes, the one with the focus first.
  bool ScaleFits(int box);
  bool ScalesFit();
  void toolbarClicked(QAction* button);
  ResponseChoices Choices() const;
  bool StudyWithChart(const ResponseChoices& choices, StudyCaller caller, ComputedStudy* computed = nullptr,
                      StudyFailure* failure = nullptr);
  void ShowPicture(const QImage& image);
  void ShowStatus(const std::string& text);

  casemodel::Program& program_;
  ui::Prompts& prompts_;
  std::function<void(int)> help_;
  bool resultShown_ = false;
  bool shownOnce_ = false;
  QImage picture_;
  QToolBar* toolbar_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QComboBox* cmbTrib_ = nullptr;
  QComboBox* cmbSegment_ = nullptr;
  QComboBox* cmbVariable_ = nullptr;
  QComboBox* cmbOption_ = nullptr;
  QLineEdit* txtScale_[2] = {nullptr, nullptr};
  QLabel* image1_ = nullptr;
};

}  // namespace studies

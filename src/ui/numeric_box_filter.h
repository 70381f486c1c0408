#pragma once
// The typing filter of a numeric input box: a text that fails the box's entry test
// empties the box as a whole, an empty box becomes "0" when it loses the focus, and a
// box keeps the focus against another box of its window while it holds an unfinished
// exponent ("1e"), until the exponent is completed or deleted, or a number that its
// field cannot hold ("1e39", "40000" in a 16-bit box), which is refused with a message
// naming the field's range.

#include <functional>
#include <string>

#include <QObject>

#include "case/field_range.h"

class QLineEdit;

namespace ui {

// Shows a box's refusal: the window's message box with the exclamation icon.
using RangeRefusal = std::function<void(const std::string& message)>;

class NumericBoxFilter final : public QObject {
  Q_OBJECT

 public:
  // Watches box, which owns the filter. The entry test is IsNonNegativeEntry for a
  // non-negative field, else IsNumericEntry; refuse shows the range message.
  NumericBoxFilter(QLineEdit& box, casemodel::FieldKind field, RangeRefusal refuse);

  // Runs the entry test on the present text; the window calls it after setting a text
  // itself, since only the user's edits reach the filter on their own.
  void Check();

  // True when the box's number fits its field, or it holds no number. Otherwise the box
  // is held as when it is left (RefuseOutOfRange) and this is false: a window asks
  // before it stores the box or acts on its value.
  bool InRange();

 signals:
  // The box lost the focus, after an empty text became "0" (never while it keeps the
  // focus): where a window does more on leaving a box, it connects here, so the "0" is
  // already in place.
  void boxLeft();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void textEdited();

  QLineEdit& box_;
  casemodel::FieldKind field_;
  RangeRefusal refuse_;
};

// Installs a NumericBoxFilter on box and returns it.
NumericBoxFilter& InstallNumericFilter(QLineEdit& box, casemodel::FieldKind field, RangeRefusal refuse);

// False when box holds a number that a field of that kind cannot hold: the box keeps its
// text and gets the focus (its tab page brought to the front), and once the present
// event is handled refuse shows the range message, once however often the box is
// refused until then. False too, with the focus but no message, while the box holds an
// unfinished exponent. True when the number fits or the box holds none.
bool RefuseOutOfRange(QLineEdit& box, casemodel::FieldKind field, const RangeRefusal& refuse);

}  // namespace ui

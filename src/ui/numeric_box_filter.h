#pragma once
// The typing filter of a numeric input box: a text that fails the box's entry test
// empties the box as a whole, an empty box becomes "0" when it loses the focus, and a
// box holding an unfinished exponent ("1e") keeps the focus against another box of its
// window until the exponent is completed or deleted.

#include <QObject>

class QLineEdit;

namespace ui {

class NumericBoxFilter final : public QObject {
  Q_OBJECT

 public:
  // Watches box, which owns the filter. nonNegative picks IsNonNegativeEntry over
  // IsNumericEntry.
  NumericBoxFilter(QLineEdit& box, bool nonNegative);

  // Runs the entry test on the present text; the window calls it after setting a text
  // itself, since only the user's edits reach the filter on their own.
  void Check();

 signals:
  // The box lost the focus, after an empty text became "0" (never while it holds an
  // unfinished exponent, as it keeps the focus then): where a window does more
  // on leaving a box, it connects here, so the "0" is already in place.
  void boxLeft();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void textEdited();

  QLineEdit& box_;
  bool nonNegative_;
};

// Installs a NumericBoxFilter on box and returns it.
NumericBoxFilter& InstallNumericFilter(QLineEdit& box, bool nonNegative);

}  // namespace ui

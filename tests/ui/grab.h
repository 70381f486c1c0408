#pragma once
// Pictures of the windows under test, for a person to look at: never compared.

#include <string>

class QWidget;

namespace ui::test {

// Writes the widget as <build>/screenshots/<name>.png; a failure to write fails the test.
void Grab(QWidget& widget, const std::string& name);

}  // namespace ui::test

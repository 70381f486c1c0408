#pragma once
// The default locale for the windows made while it lives: it puts back the locale that
// was the default when it was made, so that a test may set others (QLocale::setDefault)
// and leave the next test the one it found. Qt only; for the window test targets.

#include <QLocale>

namespace testsupport {

class LocaleScope {
 public:
  LocaleScope() = default;
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(saved_); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  QLocale saved_;  // made before the constructor's body sets the new default
};

}  // namespace testsupport

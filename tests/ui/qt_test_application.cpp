// The one QApplication of a window test program, created before the first test and
// destroyed after the last. Linked into every program that uses the window test support.

#include <clocale>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

class QtApplicationEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    // No test may open a window on a person's screen or depend on their locale.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    app_ = std::make_unique<QApplication>(argc_, argv_);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // Without fonts Qt draws every letter as a box and says nothing.
    const QString family = QFontInfo(QFont()).family();
    if (family.isEmpty()) {
      std::fprintf(stderr, "\n*** No font found: install a font package (fonts-dejavu-core). ***\n\n");
      GTEST_FAIL() << "QFontInfo(QFont()).family() is empty: the machine has no usable font";
    }
  }

  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[9] = "ui_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

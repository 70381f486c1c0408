#pragma once
// Switches the process to a locale whose decimal mark is a comma for one test, and back.

#include <clocale>
#include <locale>
#include <string>

namespace sheets {

class CommaLocale {
 public:
  CommaLocale() : savedC_(std::setlocale(LC_ALL, nullptr)), savedCpp_() {
    try {
      std::locale german("de_DE.UTF-8");
      std::locale::global(german);  // also sets the C locale
      active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    } catch (const std::runtime_error&) {
      active_ = false;
    }
  }
  ~CommaLocale() {
    std::locale::global(savedCpp_);
    std::setlocale(LC_ALL, savedC_.c_str());
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool Active() const { return active_; }

 private:
  std::string savedC_;
  std::locale savedCpp_;
  bool active_ = false;
};

}  // namespace sheets

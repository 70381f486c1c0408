/*
 * Implements the Application: it keeps the open workbooks, names new ones and finds them by
 * case-insensitive name. The active workbook is held weakly. Each workbook points back through
 * app_, which the destructor clears, so workbooks still held elsewhere then report IsOpen() false.
 * Forget drops a workbook from the list.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "sheets/errors.h"
#include "sheets/model.h"
#include "sheets/xlsx.h"

namespace sheets {

bool SameName(std::string_view a, std::string_view b) {
  // Lengths must match, then bytes compare ASCII case-folded, so "book1" equals "Book1".
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Φ(z) = erfc(−z/√2) / 2; z = 0 gives 0.5.
double NormSDist(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

Application::Application() = default;

Application::~Application() {
  for (auto& workbook : workbooks_) workbook->app_ = nullptr;
}

std::shared_ptr<Workbook> Application::NewWorkbook(std::string name) {
  auto workbook = std::make_shared<Workbook>(*this, std::move(name));
  workbooks_.push_back(workbook);
  active_ = workbook;
  return workbook;
}

std::shared_ptr<Workbook> Application::AddWorkbook() {
  std::string name;
  // The counter only increases, and a name already open in any letter case is skipped.
  do {
    name = "Book" + std::to_string(++bookCounter_);
  } while (FindWorkbook(name));
  auto workbook = NewWorkbook(name);
  // The count is clamped to 1 through 255, so there is always a first sheet to make active.
  int count = std::clamp(sheetsInNewWorkbook, 1, 255);
  for (int i = 0; i < count; ++i) workbook->AddSheetAt(i + 1);
  workbook->active_ = workbook->sheets_.front();
  return workbook;
}

std::shared_ptr<Workbook> Application::Open(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // The name is the text after the last "/", and an open workbook of that name refuses the open.
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (FindWorkbook(name)) throw Error("A workbook named " + name + " is open already");
  return ReadXlsx(*this, ReadFileBytes(path), path);
}

std::shared_ptr<Workbook> Application::FindWorkbook(std::string_view name) const {
  for (const auto& workbook : workbooks_) {
    if (SameName(workbook->Name(), name)) return workbook;
  }
  return nullptr;
}

std::shared_ptr<Workbook> Application::GetWorkbook(std::string_view name) const {
  auto workbook = FindWorkbook(name);
  if (!workbook) throw Error("No open workbook " + std::string(name));
  return workbook;
}

std::shared_ptr<Workbook> Application::ActiveWorkbook() const {
  auto active = active_.lock();
  // A closed or released active workbook falls back to the last one in the list, or null when none
  // is open.
  if (active && active->IsOpen()) return active;
  return workbooks_.empty() ? nullptr : workbooks_.back();
}

void Application::Calculate() {
  for (const auto& workbook : workbooks_) {
    for (const auto& sheet : workbook->Sheets()) {
      for (Chart& chart : sheet->Charts()) chart.Calculate(*sheet);
    }
  }
}

void Application::Forget(const Workbook& workbook) {
  std::erase_if(workbooks_, [&](const auto& open) { return open.get() == &workbook; });
}

}  // namespace sheets

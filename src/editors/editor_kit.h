#pragma once
// What every input editor shares below its window: how a field is shown as box text and
// how a box text is stored into a field, the entries of the record selector and of the
// segment lists, the messages an editor shows, and the network listing of the List
// buttons. No window toolkit here; the windows (windows/editor_frame.h) supply the
// user's locale and the message boxes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "case/limits.h"

namespace casemodel {
struct CaseData;
struct Program;
}  // namespace casemodel

namespace editors {

using casemodel::Int;
using casemodel::Real;

// The texts of one editor's box array, index 0 first.
using BoxTexts = std::vector<std::string>;

// How box texts carry numbers. The windows read and write them in the user's locale
// (editors::UserBoxLocale); PlainBoxLocale reads and writes "." as the decimal point.
struct BoxLocale {
  // The number a whole box text stands for under the entry tests' rule; nothing for
  // any other text, "." and "-" among them.
  std::function<std::optional<double>(const std::string& text)> read;
  // The decimal separator of the shows.
  std::string decimalPoint = ".";
};
const BoxLocale& PlainBoxLocale();

// A real field as box text: the general form of its 32-bit value with at most 7
// significant digits, in exponent form for very large and very small values
// ("0.1", "1234567", "1.234568e+07", "1e-05").
std::string ShowReal(Real value, const BoxLocale& locale = PlainBoxLocale());
// An integer field as box text.
std::string ShowInteger(int value);
// value with exactly decimals digits after the separator (the "0.0" and "0.00" formats).
std::string ShowFixed(double value, int decimals, const BoxLocale& locale = PlainBoxLocale());

// A box text stored into a 32-bit real. A text that stands for no number (empty, ".",
// "-", anything a box holds while it is typed) stores 0. The windows refuse a number
// beyond the 32-bit range before a store (casemodel::FitsField); should one come, it
// stores the largest real of its sign, never an infinity.
Real StoreReal(const std::string& text, const BoxLocale& locale = PlainBoxLocale());
// A box text stored into a 16-bit integer: rounded to the nearest whole number (halves
// away from 0); no number stores 0. One beyond -32768..32767, which the windows refuse
// before a store, is clamped to it.
Int StoreInteger(const std::string& text, const BoxLocale& locale = PlainBoxLocale());

// Names, the title and the notes are stored as the case file will hold them
// (casemodel::AsFileField, AsFileLine): a double quote in a name becomes a single quote,
// a character outside Windows-1252 "?"; the name box then shows the stored name, so
// that what the user sees is what a save writes.

// The number the text begins with, read with "." as the decimal point after any
// leading blanks; 0 when it begins with no number.
double LeadingNumber(const std::string& text);
// The number an estimate takes from a box: the whole text's number where it is one,
// else the number the text begins with.
double BoxNumber(const std::string& text, const BoxLocale& locale = PlainBoxLocale());

// A record selector entry: the number with at least two digits, one blank, the name
// ("07 Upper Pool", "100 Mill Creek").
std::string RecordEntry(int number, const std::string& name);
// A segment choice list: zeroText for segment 0, then the record entry of every segment
// 1..Nseg; the position of an entry is its segment number.
std::vector<std::string> SegmentChoices(const casemodel::CaseData& data, const std::string& zeroText);
// The value a list stores: its position when that is one of its count entries, else
// keep (a list that the toolkit left at -1 never stores -1).
int ChosenPosition(int position, int count, int keep);

// The messages of an editor, as its window shows them.
class EditorPrompts {
 public:
  virtual ~EditorPrompts() = default;
  // A question with Yes and No and no icon: true only for Yes.
  virtual bool Ask(const std::string& question) = 0;
  // A refusal or a failed check: exclamation icon and OK.
  virtual void Refuse(const std::string& text) = 0;
  // A plain message: OK and no icon.
  virtual void Tell(const std::string& text) = 0;
  // Asked before the boxes are stored: false when a box holds a number that its field
  // cannot hold, after the window refused it with the field's range (the box keeps its
  // text and the focus); nothing is stored then.
  virtual bool BoxesFit() { return true; }
};

// What a command leaves for the window to do.
enum class EditorOutcome {
  Stay,       // the window stays open
  Accepted,   // OK passed: close with the accepted result
  Cancelled,  // Cancel: close with the rejected result
};

// The help topic of the main window's Segment Network menu item.
constexpr int SegmentNetworkHelpTopic = 315;

// The List buttons: the Segment Network item's help topic becomes the current one, and
// the network listing is built and delivered as "Segment Network".
void DeliverNetworkListing(casemodel::Program& program);

}  // namespace editors

#pragma once
// The worksheet edit: the case written into the template's "Inputs" sheet, a copy of it
// put in front of the output workbook for the user to edit, and on Continue the edited
// copy read back as the case or dropped. The windows show the copy and the Continue
// button; these two steps are what happens to the case and the workbooks.

#include "case/program.h"

namespace workbook {

// The edit up to the wait: the link, the sheet written, the copy made and selected at
// C3, then the edit pending (editPending set, status "Edit Worksheet"). False when a
// step failed (its message shown; nothing is pending then).
bool BeginWorksheetEdit(casemodel::Program& program);

// After Continue: with keep, the edited copy pasted back into the template's "Inputs"
// and read as the case; then the copy removed, editPending cleared, status "Ready", and
// true. When the copy does not read (the reader's message shown), the case stays as it
// was, the copy stays as the user left it, the status is "Edit Worksheet" and the answer
// false: the edit is still pending. Any other failure on the way ends the edit there.
bool FinishWorksheetEdit(casemodel::Program& program, bool keep);

}  // namespace workbook

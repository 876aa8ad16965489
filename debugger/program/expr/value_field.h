// Window fields that show the value of their subject.
#pragma once

#include "debugger/program/expr/formats.h"
#include "debugger/shell/ui/window.h"

namespace kaldran::debugger {

// Which digits the in-place editor accepts for a value shown in this format.
EditClass fmt_edit_class(FormatCode code);

// Gives a field that has a subject its format, width and edit class, and its first text.
void ctype_init_field(TextField& field, CTypeWord type, FormatLetter letter);

// Evaluates the subject again; true when the text or the colour has changed. A changed value is highlighted until the
// next refresh, and one that cannot be read gets the error colour. A field without a subject is left alone.
bool ctype_refresh_field(TextField& field);

} // namespace kaldran::debugger

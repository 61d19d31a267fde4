#pragma once
// The status bar's text for what is ticked in a list or selected in an icon
// view, in the interface language.

#include <wx/string.h>

#include "content/row_ticks.h"

// The text for `count` items and, when withSize and the total is not 0, their
// total size: "", "Select 1 item", "Select 2 items, total 1.50KB".
wxString FormatSelectionSummary(const SelectionSummary& summary, bool withSize);

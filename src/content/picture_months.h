#pragma once
// The months of the camera roll and the photos: the month a picture was taken
// in, read from the time text the devices give ("2024-03-12 10:15:00", local
// time), the order the picture grid shows the pictures in, and the texts of
// its month headings in the interface language.
//
// A month is a key, year * 12 + month - 1, so that keys sort as the months do.

#include <vector>

#include <wx/string.h>

#include "content/picture_icon_view_data.h"

constexpr int kUnknownMonth = -1;

// The month of a time text that starts with a valid date "YYYY-MM-DD" (what
// follows it is not read), else kUnknownMonth.
int PictureMonthKey(const wxString& time);

// Oldest first, by the time text; pictures without a date last. Pictures of
// the same time keep their order in the device's list.
void OrderPicturesByTime(std::vector<PictureIconViewData>& pictures);

// "March 2024" in the interface language; "Date unknown" for kUnknownMonth.
wxString MonthHeadingText(int monthKey);

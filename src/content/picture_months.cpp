#include "content/picture_months.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/translation.h>

namespace {

// Translated in the context "month": "May" alone is also a verb.
const char* const kMonthNames[12] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

bool IsDigit(wxUniChar character)
{
    return character >= '0' && character <= '9';
}

// The number written by `count` digits from `start`, or -1.
int NumberAt(const wxString& text, size_t start, size_t count)
{
    int number = 0;
    for (size_t i = start; i < start + count; ++i) {
        if (i >= text.length() || !IsDigit(text[i]))
            return -1;
        number = number * 10 + static_cast<int>(text[i].GetValue() - '0');
    }
    return number;
}

} // namespace

int PictureMonthKey(const wxString& time)
{
    const int year = NumberAt(time, 0, 4);
    const int month = NumberAt(time, 5, 2);
    const int day = NumberAt(time, 8, 2);
    // NumberAt has checked the length: the separators are there to read.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || time[4] != '-' || time[7] != '-')
        return kUnknownMonth;
    // The date ends here or a time follows it.
    if (time.length() > 10 && IsDigit(time[10]))
        return kUnknownMonth;
    return year * 12 + month - 1;
}

void OrderPicturesByTime(std::vector<PictureIconViewData>& pictures)
{
    // The date is checked once per picture, not once per comparison.
    std::vector<bool> dated(pictures.size());
    std::vector<size_t> order(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        dated[i] = PictureMonthKey(pictures[i].time) != kUnknownMonth;
        order[i] = i;
    }
    // The texts that hold a date start with it in fixed width, so they sort
    // as the times do.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (dated[a] != dated[b])
            return bool(dated[a]);
        return dated[a] && pictures[a].time < pictures[b].time;
    });
    std::vector<PictureIconViewData> ordered;
    ordered.reserve(pictures.size());
    for (size_t i : order)
        ordered.push_back(std::move(pictures[i]));
    pictures = std::move(ordered);
}

wxString MonthHeadingText(int monthKey)
{
    if (monthKey < 0)
        return _("Date unknown");
    const wxString month = wxGetTranslation(kMonthNames[monthKey % 12], wxString(), "month");
    // The translations put the year first where the language does ("%2$d年%1$s").
    return wxString::Format(wxGETTEXT_IN_CONTEXT("month heading", "%s %d"), month, monthKey / 12);
}

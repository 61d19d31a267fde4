/*
 * Shows one device's or backup's summary: its picture, name, up to kFactRows caption and value
 * rows, a storage bar with legend and capacity, and warning and records notes. ShowDeviceInfo
 * turns the device plist into a summary kept in the shown member and fills the widgets from it.
 * UpdateLabels re-translates the captions and refills the fact rows from that same stored summary,
 * so a language change needs no new device data. FillFacts decides which rows and blocks are
 * visible, and the getters read back the labels and that visibility.
 */
#include "window/client/device_info_view.h"

#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "common/image_util.h"
#include "window/base/sk_histogram_ctrl.h"

namespace {

const char kUnknownPicture[] = "image/client/device-info/unknow.png";
// Height of the storage bar, also its minimum height so the sizer cannot squeeze it.
constexpr int kBarHeight = 28;
constexpr double kBarCornerRadius = 3.25;

wxFont SummaryFont(int points, wxFontStyle style, wxFontWeight weight, bool roman)
{
    // Starts from the platform's default GUI font so only size, style, weight and optionally
    // family differ.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(points);
    font.SetStyle(style);
    font.SetWeight(weight);
    if (roman)
        font.SetFamily(wxFONTFAMILY_ROMAN);
    return font;
}

wxStaticText* MakeText(wxWindow* parent, const wxFont& font)
{
    // Created with an empty label; SetFittedLabel later sets the text and its minimum size
    // together.
    auto* text = new wxStaticText(parent, wxID_ANY, wxString());
    text->SetFont(font);
    return text;
}

// Sets a text and makes room for it. The size GTK reports for a label while
// its page is hidden still reflects the default font, not the larger one set
// here, so the sizers would cut the text; the toolkit's own measurement with
// the text's font is exact.
void SetFittedLabel(wxStaticText* text, const wxString& label)
{
    text->SetLabel(label);
    // An empty label gets a zero minimum size, so an unused row or note takes no space.
    text->SetMinSize(label.empty() ? wxSize(0, 0) : text->GetTextExtent(label));
}

} // namespace

DeviceInfoView::DeviceInfoView(wxWindow* parent, const wxPoint& position, const wxSize& size,
                               const wxBitmap& backgroundImage)
    : background(backgroundImage)
{
    Create(parent, wxID_ANY, position, size, wxTAB_TRAVERSAL | wxBORDER_NONE);
    if (background.IsOk())
        SetBackgroundBitmap(background);

    const wxFont captionFont = SummaryFont(12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false);
    const wxFont valueFont = SummaryFont(12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);

    picturePath = kUnknownPicture;
    deviceImage = new wxStaticBitmap(this, wxID_ANY, GetThemeBitmap(picturePath));
    nameLabel = MakeText(this, valueFont);
    for (int row = 0; row < kFactRows; ++row) {
        factCaptions[row] = MakeText(this, captionFont);
        factValues[row] = MakeText(this, valueFont);
    }
    warningLabel = MakeText(this, captionFont);
    // Warning text uses bold caption font in a red foreground.
    warningLabel->SetForegroundColour(wxColour(192, 57, 43));
    recordsLabel = MakeText(this, valueFont);
    adviceLabel = MakeText(this, valueFont);

    // Two columns: the picture pushed right with a 40-pixel gap, the information grid on the left
    // of its cell with 20 pixels of margin.
    auto* imageAndInformation = new wxGridSizer(2, 0, 0);
    imageAndInformation->Add(deviceImage, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxRIGHT, 40);
    imageAndInformation->Add(BuildInformationGrid(), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 20);

    auto* grid = new wxGridBagSizer(0, 0);
    // The picture and facts span rows 0 to 2 and the bottom block takes row 3; all four rows and
    // both columns grow, so extra space is spread evenly.
    grid->Add(imageAndInformation, wxGBPosition(0, 0), wxGBSpan(3, 2), wxEXPAND);
    // Under the picture and the facts: the storage bar of a device (with the
    // lines on a connected device's records), or the warning about an
    // incomplete backup in its place.
    bottomBlock = new wxBoxSizer(wxVERTICAL);
    storageBlock = BuildStorageBlock();
    bottomBlock->Add(storageBlock, 1, wxEXPAND);
    bottomBlock->Add(recordsLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 10);
    bottomBlock->Add(adviceLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 10);
    bottomBlock->Add(warningLabel, 0, wxALIGN_CENTER_HORIZONTAL);
    grid->Add(bottomBlock, wxGBPosition(3, 0), wxGBSpan(1, 2), wxEXPAND);
    for (int column = 0; column < 2; ++column)
        grid->AddGrowableCol(column);
    for (int row = 0; row < 4; ++row)
        grid->AddGrowableRow(row);
    SetSizer(grid);

    // Runs before any device is shown, so captions are filled and FillFacts works from the summary
    // member as it stands.
    UpdateLabels();
    Layout();
}

wxSizer* DeviceInfoView::BuildInformationGrid()
{
    auto* grid = new wxGridBagSizer(0, 0);
    // The name goes in column 1, above the values, not over the captions.
    grid->Add(nameLabel, wxGBPosition(0, 1));
    // As many rows as a backup has facts; a device uses the first four and
    // the rest stay hidden below them.
    for (int row = 0; row < kFactRows; ++row) {
        // Centred in the row: a caption in a Chinese or Japanese font is
        // taller than its value in a Latin one, and both stay on one line.
        grid->Add(factCaptions[row], wxGBPosition(row + 1, 0), wxDefaultSpan,
                  wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
        grid->Add(factValues[row], wxGBPosition(row + 1, 1), wxDefaultSpan,
                  wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
    // Kept so FillFacts can show or hide single rows in it.
    informationGrid = grid;
    return grid;
}

wxSizer* DeviceInfoView::BuildStorageBlock()
{
    // The bar receives its own copy of the background, or null when the view has none.
    storageBar = new SKHistogramCtrl(background.IsOk() ? new wxBitmap(background) : nullptr, this,
                                     wxDefaultPosition, wxSize(-1, kBarHeight), kBarCornerRadius);
    storageBar->SetMinSize(wxSize(-1, kBarHeight));
    // One bar part per storage part, each with its theme image and a fraction of 0 until
    // ShowDeviceInfo sets it.
    for (int part = 0; part < kStoragePartCount; ++part)
        storageBar->GetParts().push_back(
            std::make_unique<SkHistogramPart>(LoadThemeBitmap(StoragePartImagePath(part)), 0.0));

    capacityText = MakeText(this, SummaryFont(16, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true));
    capacityText->SetForegroundColour(wxColour(254, 118, 118));

    auto* block = new wxGridBagSizer(0, 0);
    // Two-by-two spacers at columns 0 to 1 and 14 to 15 pad both ends of the 16-column grid.
    block->Add(2, 2, wxGBPosition(0, 0), wxGBSpan(2, 2));
    block->Add(2, 2, wxGBPosition(0, 14), wxGBSpan(2, 2));
    // Grid sizers let an alignment win over wxEXPAND; the bar must stretch.
    block->Add(storageBar, wxGBPosition(0, 2), wxGBSpan(1, 10), wxEXPAND);
    block->Add(capacityText, wxGBPosition(0, 12), wxGBSpan(1, 2), wxALIGN_CENTER);
    // Legend entries sit under the bar, two columns each: part 0 at columns 2 to 3, part 1 at 4 to
    // 5, and so on.
    for (int part = 0; part < kStoragePartCount; ++part)
        block->Add(BuildLegendEntry(part), wxGBPosition(1, 2 + 2 * part), wxGBSpan(1, 2), wxALIGN_CENTER);
    for (int column = 0; column < 16; ++column)
        if (column < 12 || column >= 14)
            block->AddGrowableCol(column);
    block->AddGrowableRow(1);
    return block;
}

wxSizer* DeviceInfoView::BuildLegendEntry(int part)
{
    // Fills the arrays at index part as a side effect, so the entry for each part must be built
    // before any label is set.
    legendCaptions[part] = MakeText(this, SummaryFont(12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, true));
    legendValues[part] = MakeText(this, SummaryFont(11, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL, true));
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(legendCaptions[part]);
    texts->Add(legendValues[part]);
    auto* entry = new wxBoxSizer(wxHORIZONTAL);
    entry->Add(new wxStaticBitmap(this, wxID_ANY, GetThemeBitmap(LegendSampleImagePath(part))), 0, wxRIGHT, 5);
    entry->Add(texts);
    return entry;
}

void DeviceInfoView::ShowDeviceInfo(plist_t deviceInfo)
{
    // A null plist leaves the previous device on show.
    if (deviceInfo == nullptr)
        return;
    shown = BuildDeviceSummary(deviceInfo);
    picturePath = shown.picturePath;
    deviceImage->SetBitmap(GetThemeBitmap(picturePath));
    SetFittedLabel(nameLabel, shown.name);
    SetFittedLabel(capacityText, shown.capacity);
    for (int part = 0; part < kStoragePartCount; ++part) {
        SetFittedLabel(legendValues[part], shown.legendValues[part]);
        // The fractions are written straight into the bar's parts, so the bar is refreshed and
        // updated below to repaint at once.
        storageBar->GetParts()[part]->fraction = shown.fractions[part];
    }
    FillFacts();
    storageBar->Refresh();
    storageBar->Update();
    Layout();
}

void DeviceInfoView::UpdateLabels()
{
    // Only the legend captions are set here; the fact captions come through FillFacts.
    const DeviceSummaryCaptions captions = TranslatedDeviceSummaryCaptions();
    for (int part = 0; part < kStoragePartCount; ++part)
        SetFittedLabel(legendCaptions[part], captions.legend[part]);
    FillFacts();
    Layout();
}

void DeviceInfoView::FillFacts()
{
    const std::vector<DeviceSummaryRow> rows = DeviceSummaryRows(shown, TranslatedDeviceSummaryCaptions());
    for (int row = 0; row < kFactRows; ++row) {
        // Rows beyond the summary's count are emptied and hidden; a device with four facts leaves
        // the rest hidden.
        const bool used = row < static_cast<int>(rows.size());
        SetFittedLabel(factCaptions[row], used ? rows[row].caption : wxString());
        SetFittedLabel(factValues[row], used ? rows[row].value : wxString());
        informationGrid->Show(factCaptions[row], used);
        informationGrid->Show(factValues[row], used);
    }
    SetFittedLabel(warningLabel, shown.warning);
    bottomBlock->Show(warningLabel, !shown.warning.empty());
    SetFittedLabel(recordsLabel, shown.recordsNote);
    bottomBlock->Show(recordsLabel, !shown.recordsNote.empty());
    SetFittedLabel(adviceLabel, shown.recordsAdvice);
    bottomBlock->Show(adviceLabel, !shown.recordsAdvice.empty());
    // A backup has no storage figures: no bar, no legend.
    bottomBlock->Show(storageBlock, !shown.isBackup, true);
}

std::vector<DeviceSummaryRow> DeviceInfoView::GetShownRows() const
{
    std::vector<DeviceSummaryRow> rows;
    // Visibility comes from FillFacts, so the hidden rows left over from an earlier summary are
    // not returned.
    for (int row = 0; row < kFactRows; ++row)
        if (factCaptions[row]->IsShown())
            rows.push_back({factCaptions[row]->GetLabel(), factValues[row]->GetLabel()});
    return rows;
}

wxString DeviceInfoView::GetWarningText() const
{
    return warningLabel->IsShown() ? warningLabel->GetLabel() : wxString();
}

wxString DeviceInfoView::GetRecordsNote() const
{
    return recordsLabel->IsShown() ? recordsLabel->GetLabel() : wxString();
}

wxString DeviceInfoView::GetRecordsAdvice() const
{
    return adviceLabel->IsShown() ? adviceLabel->GetLabel() : wxString();
}

bool DeviceInfoView::IsStorageShown() const
{
    // The bar follows the storage block's recursive show in FillFacts.
    return storageBar->IsShown();
}

wxString DeviceInfoView::GetNameText() const
{
    return nameLabel->GetLabel();
}

wxString DeviceInfoView::GetCapacityCaption() const
{
    // The capacity fact row's caption, distinct from the capacity text next to the bar.
    return factCaptions[kCapacityRow]->GetLabel();
}

wxString DeviceInfoView::GetCapacityValue() const
{
    return factValues[kCapacityRow]->GetLabel();
}

wxString DeviceInfoView::GetCapacityText() const
{
    return capacityText->GetLabel();
}

wxString DeviceInfoView::GetLegendValue(int part) const
{
    return legendValues[part]->GetLabel();
}

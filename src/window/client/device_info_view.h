#pragma once
// The device summary page: a picture of the kind of device, its name, type,
// capacity, system version and serial number, and below them the storage bar
// with a legend of the space used by audio, video, photos and other data and
// the space still free. A backup has no storage figures: in place of the
// capacity row it shows the backup's date, whether it is complete and
// encrypted and its size on disk, no storage bar, and a warning line when it
// is incomplete. A connected device adds how it is connected to its facts,
// and under the storage bar a line on where its contacts, messages, notes and
// bookmarks come from (with advice when no backup was found). The right pane shows it when a device node itself is
// selected; the navigation pane fills it from the device's information dict.
//
// The values come from BuildDeviceSummary; this class only lays them out. The
// view draws its background image (its own copy) behind every child; the
// storage bar owns another copy for the corners around its rounded outline.

#include <vector>

#include <plist/plist.h>
#include <wx/bitmap.h>
#include <wx/custombgwin.h>
#include <wx/panel.h>

#include "content/device_summary.h"

class SKHistogramCtrl;
class wxStaticBitmap;
class wxStaticText;

class DeviceInfoView : public wxCustomBackgroundWindow<wxPanel> {
public:
    DeviceInfoView(wxWindow* parent, const wxPoint& position, const wxSize& size, const wxBitmap& background);

    // Fills the page from a device information dict; nothing for null.
    void ShowDeviceInfo(plist_t deviceInfo);
    // Sets the captions again in the current language.
    void UpdateLabels();

    SKHistogramCtrl* GetStorageBar() const { return storageBar; }
    wxStaticBitmap* GetDeviceImage() const { return deviceImage; }
    const wxString& GetPicturePath() const { return picturePath; }
    wxString GetNameText() const;
    wxString GetCapacityValue() const;
    wxString GetCapacityCaption() const;
    wxString GetCapacityText() const;
    wxString GetLegendValue(int part) const;
    // The caption and value texts of the facts shown now, top to bottom, and
    // the warning line (empty when hidden).
    std::vector<DeviceSummaryRow> GetShownRows() const;
    wxString GetWarningText() const;
    // The lines on a connected device's records (empty when hidden).
    wxString GetRecordsNote() const;
    wxString GetRecordsAdvice() const;
    bool IsStorageShown() const;

private:
    wxSizer* BuildInformationGrid();
    wxSizer* BuildStorageBlock();
    wxSizer* BuildLegendEntry(int part);
    // Sets the facts, the warning and the storage block from `shown` in the
    // current language.
    void FillFacts();

    wxBitmap background;
    wxString picturePath;

    wxStaticBitmap* deviceImage = nullptr;
    wxStaticText* nameLabel = nullptr;
    // The facts beside the picture, as DeviceSummaryRows gives them: seven
    // for a backup, four for a device (type, capacity, version, serial),
    // five for a connected one (its connection after the capacity).
    static constexpr int kFactRows = 7;
    static constexpr int kCapacityRow = 1;
    wxStaticText* factCaptions[kFactRows] = {};
    wxStaticText* factValues[kFactRows] = {};
    wxStaticText* warningLabel = nullptr;
    wxStaticText* recordsLabel = nullptr;
    wxStaticText* adviceLabel = nullptr;
    DeviceSummary shown; // what the page shows, for relabelling
    wxSizer* informationGrid = nullptr;
    wxSizer* storageBlock = nullptr;
    wxSizer* bottomBlock = nullptr; // the storage block and the records lines, or the warning
    SKHistogramCtrl* storageBar = nullptr;
    wxStaticText* capacityText = nullptr;
    wxStaticText* legendCaptions[kStoragePartCount] = {}; // audioCaption ... availableCaption
    wxStaticText* legendValues[kStoragePartCount] = {};   // audioSize ... availableSize
};

/*
 * Holds the one static table of category rows and the lookups the rest of the program makes over
 * it. Media and picture rows carry a member pointer into DeviceSlot plus a reader that calls a
 * PodDevice getter; record rows instead carry a function returning the slot's records as a
 * NodeContent and a pointer to their count. The lookups scan the table in row order, so tree
 * positions and step numbers follow that order; FindCategoryRow alone indexes directly, relying on
 * row i holding the category numbered i.
 */
#include "device/category.h"

#include <wx/intl.h>

#include "device/device_slot.h"

namespace {

using C = Category;
using P = RightPanePage;
using M = MediaRows;

// The services' list getters, as the detection calls them (a camera roll and
// the photos are read whole).
template <plist_t (*PodDevice::*Get)(PodDevice*, int, int)>
plist_t ReadList(PodDevice* device)
{
    // Get is a pointer to a function-pointer member of PodDevice; the device is passed again as
    // its first argument, with 0 for both ints.
    return (device->*Get)(device, 0, 0);
}

plist_t ReadPhotos(PodDevice* device)
{
    // GetPhotos takes only the device, so it needs its own reader instead of the ReadList
    // template.
    return device->GetPhotos(device);
}

// The records of a slot. The contacts node shows the slot's own sorted
// vector, and only when the service gave contacts at all.
NodeContent ContactsOf(DeviceSlot& slot)
{
    // The content points at the slot's own vector, so it stays valid only while that slot and its
    // sorted contacts do.
    return slot.contacts != nullptr ? NodeContent(&slot.sortedContacts) : NodeContent();
}

NodeContent MessagesOf(DeviceSlot& slot)
{
    // The head of the slot's list becomes the matching pointer alternative; a null head gives a
    // variant holding a null pointer, which HoldsNothing treats as empty.
    return slot.messages;
}

NodeContent NotesOf(DeviceSlot& slot)
{
    return slot.notes;
}

NodeContent BookmarksOf(DeviceSlot& slot)
{
    return slot.bookmarks;
}

NodeContent CallsOf(DeviceSlot& slot)
{
    // Calls, like the other record lists, are kept as a list head; their number lives in the field
    // the row's recordCount names.
    return slot.calls;
}

// clang-format off
const CategoryRow kRows[kCategoryRowCount] = {
    // category, parent,
    //   label, command word, step text, icon, page,
    //   slot list, detection read, slot records, record count,
    //   media rows, group key, time and size,
    //   HTML file word, title word, columns
    {C::Device, C::Device,
        nullptr, nullptr, wxTRANSLATE("Init Device"), nullptr, P::DeviceInfo,
        nullptr, nullptr, nullptr, nullptr,
        M::None, nullptr, false,
        nullptr, nullptr, {}},
    {C::Music, C::Music,
        wxTRANSLATE("Music"), "music", wxTRANSLATE("Music"), "music.png", P::Media,
        &DeviceSlot::music, &ReadList<&PodDevice::GetMusic>, nullptr, nullptr,
        M::Items, nullptr, true,
        nullptr, nullptr, {}},
    {C::Movies, C::Movies,
        wxTRANSLATE("Movies"), "movies", wxTRANSLATE("Movies"), "movie.png", P::Media,
        &DeviceSlot::movies, &ReadList<&PodDevice::GetMovies>, nullptr, nullptr,
        M::Items, nullptr, true,
        nullptr, nullptr, {}},
    {C::TvShows, C::TvShows,
        wxTRANSLATE("TV Shows"), "tv-shows", wxTRANSLATE("TV Shows"), "tv_show.png", P::Media,
        &DeviceSlot::tvShows, &ReadList<&PodDevice::GetTvShows>, nullptr, nullptr,
        M::Items, nullptr, true,
        nullptr, nullptr, {}},
    {C::Podcasts, C::Podcasts,
        wxTRANSLATE("Podcasts"), "podcasts", wxTRANSLATE("Podcast"), "podcast.png", P::Media,
        &DeviceSlot::podcasts, &ReadList<&PodDevice::GetPodcasts>, nullptr, nullptr,
        M::Items, nullptr, true,
        nullptr, nullptr, {}},
    {C::Audiobooks, C::Audiobooks,
        wxTRANSLATE("Audiobooks"), "audiobooks", wxTRANSLATE("Audiobooks"), "audiobook.png", P::Media,
        &DeviceSlot::audiobooks, &ReadList<&PodDevice::GetAudiobooks>, nullptr, nullptr,
        M::Items, nullptr, true,
        nullptr, nullptr, {}},
    {C::Books, C::Books,
        wxTRANSLATE("Books"), "books", wxTRANSLATE("Books"), "book.png", P::Media,
        &DeviceSlot::books, &ReadList<&PodDevice::GetBooks>, nullptr, nullptr,
        M::Groups, "catalog", false,
        nullptr, nullptr, {}},
    {C::BookShelf, C::Books,
        nullptr, nullptr, nullptr, nullptr, P::Media,
        nullptr, nullptr, nullptr, nullptr,
        M::Groups, "catalog", false,
        nullptr, nullptr, {}},
    {C::Ringtones, C::Ringtones,
        wxTRANSLATE("Ringtones"), "ringtones", wxTRANSLATE("Ringtones"), "ringtone.png", P::Media,
        &DeviceSlot::ringtones, &ReadList<&PodDevice::GetRingtones>, nullptr, nullptr,
        M::Items, nullptr, true,
        nullptr, nullptr, {}},
    {C::Playlists, C::Playlists,
        wxTRANSLATE("Playlists"), "playlists", wxTRANSLATE("Playlists"), "playlist.png", P::Media,
        &DeviceSlot::playlists, &ReadList<&PodDevice::GetPlaylists>, nullptr, nullptr,
        M::Groups, "name", true,
        nullptr, nullptr, {}},
    {C::Playlist, C::Playlists,
        nullptr, nullptr, nullptr, nullptr, P::Media,
        nullptr, nullptr, nullptr, nullptr,
        M::Groups, "name", true,
        nullptr, nullptr, {}},
    {C::VoiceMemos, C::VoiceMemos,
        wxTRANSLATE("Voice Memos"), "voice-memos", wxTRANSLATE("Voice Memos"), "voice_memo.png", P::Media,
        &DeviceSlot::voiceMemos, &ReadList<&PodDevice::GetVoiceMemos>, nullptr, nullptr,
        M::VoiceMemos, nullptr, true,
        nullptr, nullptr, {}},
    {C::CameraRoll, C::CameraRoll,
        wxTRANSLATE("Camera Roll"), "camera-roll", wxTRANSLATE("Camera Roll"), "camera_roll.png", P::CameraRollIcons,
        &DeviceSlot::cameraRoll, &ReadList<&PodDevice::GetCameraRoll>, nullptr, nullptr,
        M::None, nullptr, false,
        nullptr, nullptr, {}},
    {C::Photos, C::Photos,
        wxTRANSLATE("Photos"), "photos", wxTRANSLATE("Photos"), "photo.png", P::PhotoIcons,
        &DeviceSlot::photos, &ReadPhotos, nullptr, nullptr,
        M::None, nullptr, false,
        nullptr, nullptr, {}},
    {C::Contacts, C::Contacts,
        wxTRANSLATE("Contacts"), "contacts", wxTRANSLATE("Contact"), "contacts.png", P::Contacts,
        nullptr, nullptr, &ContactsOf, &DeviceSlot::contactCount,
        M::None, nullptr, false,
        wxTRANSLATE("Contacts"), wxTRANSLATE("Contacts"),
        {wxTRANSLATE("ID"), wxTRANSLATE("Name"), wxTRANSLATE("Type"), wxTRANSLATE("Value")}},
    {C::Messages, C::Messages,
        wxTRANSLATE("Messages"), "messages", wxTRANSLATE("Message"), "messages.png", P::Messages,
        nullptr, nullptr, &MessagesOf, &DeviceSlot::messageCount,
        M::None, nullptr, false,
        wxTRANSLATE("Messages"), wxTRANSLATE("Messages"),
        {wxTRANSLATE("ID"), wxTRANSLATE("Name"), wxTRANSLATE("Phone Number"), wxTRANSLATE("Message"),
         wxTRANSLATE("Date Time"), wxTRANSLATE("Type"), wxTRANSLATE("Text")}},
    {C::Notes, C::Notes,
        wxTRANSLATE("Notes"), "notes", wxTRANSLATE("Note"), "notes.png", P::Notes,
        nullptr, nullptr, &NotesOf, &DeviceSlot::noteCount,
        M::None, nullptr, false,
        wxTRANSLATE("Notes"), wxTRANSLATE("Note"),
        {wxTRANSLATE("ID"), wxTRANSLATE("Title"), wxTRANSLATE("Content"), wxTRANSLATE("ContentType")}},
    {C::Bookmarks, C::Bookmarks,
        wxTRANSLATE("Safari"), "bookmarks", wxTRANSLATE("Bookmark"), "safari.png", P::Bookmarks,
        nullptr, nullptr, &BookmarksOf, &DeviceSlot::bookmarkCount,
        M::None, nullptr, false,
        wxTRANSLATE("Safari"), wxTRANSLATE("Safari"),
        {wxTRANSLATE("Title"), wxTRANSLATE("Folder"), wxTRANSLATE("Url")}},
    {C::Calls, C::Calls,
        wxTRANSLATE("Call History"), "calls", wxTRANSLATE("Call History"), "calls.png", P::Calls,
        nullptr, nullptr, &CallsOf, &DeviceSlot::callCount,
        M::None, nullptr, false,
        wxTRANSLATE("Calls"), wxTRANSLATE("Call History"),
        {wxTRANSLATE("ID"), wxTRANSLATE("Name"), wxTRANSLATE("Number"), wxTRANSLATE("Date"),
         wxTRANSLATE("Duration"), wxTRANSLATE("Direction"), wxTRANSLATE("Type")}},
};
// clang-format on

} // namespace

const CategoryRow* CategoryRows()
{
    return kRows;
}

const CategoryRow* FindCategoryRow(Category category)
{
    // Row order must match the enum numbers; a cast from an out-of-range int gives null here
    // instead of reading past the table.
    const int number = static_cast<int>(category);
    if (number < 0 || number >= kCategoryRowCount)
        return nullptr;
    return &kRows[number];
}

int TopLevelPosition(Category category)
{
    // Only rows with a label count: Music is 0, Books 5, Ringtones 6 because the shelf row is
    // skipped, and Calls 15; the device, shelf and playlist rows give -1.
    int position = 0;
    for (const CategoryRow& row : kRows) {
        if (row.label == nullptr)
            continue;
        if (row.category == category)
            return position;
        ++position;
    }
    return -1;
}

Category TopLevelCategory(int position)
{
    for (const CategoryRow& row : kRows) {
        // Counts the labelled rows down to position; a negative position or one of 16 or more
        // never reaches 0 and falls back to Device.
        if (row.label != nullptr && position-- == 0)
            return row.category;
    }
    return Category::Device;
}

RightPanePage PageOfCategory(Category category)
{
    const CategoryRow* row = FindCategoryRow(category);
    // Falls back to None only for numbers outside the table; the device row itself answers
    // DeviceInfo.
    return row != nullptr ? row->page : RightPanePage::None;
}

Category CategoryOnPage(RightPanePage page)
{
    for (const CategoryRow& row : kRows) {
        // The first match in table order wins, so Media gives Music; pages no row has, such as
        // CameraRollList or PhotoList, give Device.
        if (row.page == page)
            return row.category;
    }
    return Category::Device;
}

const char* CategoryIconFile(Category category)
{
    const CategoryRow* row = FindCategoryRow(category);
    // The icon always comes from the parent row: a shelf gets book.png from Books and a playlist
    // gets playlist.png; the device row is its own parent and has none, so null.
    return row != nullptr ? FindCategoryRow(row->parent)->iconFile : nullptr;
}

int DetectionStepCount()
{
    // Counts the device row and the sixteen labelled rows, 17 in all; shelf and playlist rows have
    // no step.
    int count = 0;
    for (const CategoryRow& row : kRows)
        count += row.stepText != nullptr ? 1 : 0;
    return count;
}

int DetectionStep(Category category)
{
    // Steps are numbered from 1 in table order: Device 1, Music 2, Ringtones 8, Calls 17; a
    // progress of step * 100 / 17 gives 11 for Music and 100 for Calls.
    int step = 0;
    for (const CategoryRow& row : kRows) {
        if (row.stepText == nullptr)
            continue;
        ++step;
        if (row.category == category)
            return step;
    }
    return 0;
}

const char* DetectionStepText(int step)
{
    for (const CategoryRow& row : kRows) {
        // Decrements before comparing, so step 1 is the device's "Init Device"; a step of 0 or
        // below, or above 17, never reaches 0 and gives null.
        if (row.stepText != nullptr && --step == 0)
            return row.stepText;
    }
    return nullptr;
}

// The rows of a navigation node by its content, and the songs of the device
// chosen in the selector.
#include <vector>

#include <gtest/gtest.h>

#include "content/node_rows.h"
#include "device/device_table.h"
#include "support/plist_fixture.h"

namespace {

// Takes the first text of each row, which these tests use as the row's title.
std::vector<wxString> Titles(const std::vector<ContentRow>& rows)
{
    std::vector<wxString> titles;
    for (const ContentRow& row : rows)
        titles.push_back(row.texts[0]);
    return titles;
}

} // namespace

TEST(NodeRows, EachContentGivesTheRowsOfItsCategory)
{
    // The same song list is passed with several kinds, which shows that the kind, not the content,
    // decides whether rows are built.
    PlistPtr songs(ItemList({Song("One", 1000, 10, "", "", ""), Song("Two", 1000, 20, "", "", "")}));
    PlistPtr memos(ItemList({Dict({{"name", "Memo"}, {"path", "/memo.m4a"}})}));
    PlistPtr shelves(Array({Dict({{"catalog", "Shelf"}, {"item", Array({Dict({{"title", "Book"}})})}})}));
    // The vector lists amy before zed, and the rows come out in that order.
    HandoverContact zed{"Zed", nullptr, nullptr, nullptr, 0};
    HandoverContact amy{"Amy", nullptr, nullptr, nullptr, 0};
    const std::vector<HandoverContact*> contacts{&amy, &zed};
    HandoverConversation conversation{"+1 555", "Olivia", nullptr, nullptr, nullptr};
    HandoverNote note{"Shopping", "Milk", "text/plain", nullptr, nullptr, nullptr, nullptr, 0};
    // call links to older through its last field, and the Calls rows follow that chain, giving two
    // rows; older has no name, so its number becomes its title.
    HandoverCall older{"+1 555 0199", nullptr, "2024-03-09 18:30:00", 5, 0, 0, "Phone", nullptr};
    HandoverCall call{"+1 555 0100", "Ann", "2024-03-10 09:00:00", 75, 1, 1, "Phone", &older};

    const struct {
        Category kind;
        NodeContent content;
        std::vector<wxString> titles;
        // The first row's rowRecord points back at the contact, conversation, note or call it came
        // from; media rows compare equal to an empty RowRecord.
        RowRecord firstRecord;
    } cases[] = {
        {Category::Music, songs.get(), {"One", "Two"}, {}},
        {Category::Ringtones, songs.get(), {"One", "Two"}, {}},
        {Category::VoiceMemos, memos.get(), {"Memo"}, {}},
        {Category::Books, shelves.get(), {"Book"}, {}},
        {Category::Contacts, &contacts, {"Amy", "Zed"}, &amy},
        {Category::Messages, &conversation, {"Olivia"}, &conversation},
        {Category::Notes, &note, {"Shopping"}, &note},
        {Category::Calls, &call, {"Ann", "+1 555 0199"}, &call},
        // The device node and the pictures load no rows here; no content,
        // no rows.
        {Category::Device, songs.get(), {}, {}},
        {Category::CameraRoll, songs.get(), {}, {}},
        {Category::Music, NodeContent(), {}, {}},
        {Category::Notes, static_cast<const HandoverNote*>(nullptr), {}, {}},
        {Category::Calls, static_cast<const HandoverCall*>(nullptr), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const std::vector<ContentRow> rows = BuildNodeRows(c.kind, c.content);
        EXPECT_EQ(Titles(rows), c.titles);
        if (!rows.empty()) {
            // Checked only when rows exist, since the empty cases have no first row.
            EXPECT_EQ(rows[0].rowRecord, c.firstRecord);
        }
    }
    // Media rows carry the category they were loaded for.
    EXPECT_EQ(BuildNodeRows(Category::Ringtones, songs.get()).at(0).kind, Category::Ringtones);
}

TEST(NodeRows, TheDeviceSummaryExportsTheMusicOfTheCurrentDevice)
{
    PlistPtr first(ItemList({Song("First device song", 1000, 10, "", "", "", "/a.mp3")}));
    PlistPtr second(ItemList({Song("Second device song", 1000, 10, "", "", "", "/b.mp3"),
                              Song("Another", 1000, 10, "", "", "", "/c.mp3")}));
    // Two slots in use with different music; currentIndex alone decides which slot's songs are
    // returned.
    DeviceTable table;
    table.deviceCount = 2;
    table.slots[0].inUse = true;
    table.slots[0].music = first.get();
    table.slots[1].inUse = true;
    table.slots[1].music = second.get();

    table.currentIndex = 1;
    EXPECT_EQ(Titles(CurrentDeviceMusicRows(table)), (std::vector<wxString>{"Second device song", "Another"}));
    table.currentIndex = 0;
    EXPECT_EQ(Titles(CurrentDeviceMusicRows(table)), std::vector<wxString>{"First device song"});

    // A device that could not be opened, or no device at all, has no songs.
    table.slots[0].inUse = false;
    // A slot that is not inUse gives nothing, even though its music pointer is still set.
    EXPECT_TRUE(CurrentDeviceMusicRows(table).empty());
    // Index 2 equals deviceCount, one past the last slot: the result is empty rather than a read
    // out of range.
    table.currentIndex = 2;
    EXPECT_TRUE(CurrentDeviceMusicRows(table).empty());
}

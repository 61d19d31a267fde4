// The category table: each row has what the tree, the detection, the loaders
// and the exports read from it, and every text it gives is in every
// catalogue.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/translation.h>

#include "app/base/language.h"
#include "device/category.h"
#include "device/device_slot.h"

namespace {

std::vector<const char*> MessageIds(const CategoryRow& row)
{
    std::vector<const char*> ids;
    for (const char* id : {row.label, row.stepText, row.htmlFileWord, row.htmlTitleWord}) {
        if (id != nullptr)
            ids.push_back(id);
    }
    for (const char* const* column = row.htmlColumns; *column != nullptr; ++column)
        ids.push_back(*column);
    return ids;
}

} // namespace

TEST(CategoryTable, EveryRowHasWhatItsReadersNeed)
{
    const CategoryRow* rows = CategoryRows();
    DeviceSlot slot;
    std::set<const void*> slotLists; // no two categories share a list
    for (int number = 0; number < kCategoryRowCount; ++number) {
        const CategoryRow& row = rows[number];
        SCOPED_TRACE(number);
        // Rows are found by their number, which rows and events store.
        EXPECT_EQ(static_cast<int>(row.category), number);
        EXPECT_EQ(FindCategoryRow(row.category), &row);

        const CategoryRow& parent = *FindCategoryRow(row.parent);
        EXPECT_EQ(parent.parent, parent.category); // one level of children
        const bool topLevel = row.label != nullptr;
        if (topLevel) {
            EXPECT_EQ(TopLevelCategory(TopLevelPosition(row.category)), row.category);
            EXPECT_NE(row.iconFile, nullptr);
            EXPECT_NE(row.stepText, nullptr);
            // A top-level node has content either way: a slot list the
            // detection reads, or the slot's records with their count.
            EXPECT_EQ(row.slotList == nullptr, row.readList == nullptr);
            EXPECT_NE(row.slotList == nullptr, row.slotRecords == nullptr);
            EXPECT_EQ(row.slotRecords == nullptr, row.recordCount == nullptr);
            EXPECT_TRUE(row.slotList == nullptr || slotLists.insert(&(slot.*row.slotList)).second);
        } else {
            EXPECT_EQ(TopLevelPosition(row.category), -1);
            EXPECT_EQ(row.slotList, nullptr);
            EXPECT_EQ(row.slotRecords, nullptr);
        }
        EXPECT_NE(CategoryIconFile(row.category) != nullptr, row.category == Category::Device);

        // A shelf or playlist sits on its parent's page, named by its
        // parent's group key, and is built the same way.
        if (row.parent != row.category) {
            EXPECT_EQ(row.page, parent.page);
            EXPECT_EQ(row.mediaRows, MediaRows::Groups);
            EXPECT_STREQ(row.groupKey, parent.groupKey);
        }
        // Media rows only for the media list; group rows have a group key.
        EXPECT_EQ(row.mediaRows != MediaRows::None, row.page == RightPanePage::Media);
        EXPECT_EQ(row.mediaRows == MediaRows::Groups, row.groupKey != nullptr);
        // An HTML page comes with a title and header cells, and only for records.
        const bool html = row.htmlFileWord != nullptr;
        EXPECT_EQ(html, row.htmlTitleWord != nullptr);
        EXPECT_EQ(html, row.htmlColumns[0] != nullptr);
        EXPECT_TRUE(!html || row.slotRecords != nullptr);
        // The page that shows the category's records names it back.
        if (html) {
            EXPECT_EQ(CategoryOnPage(row.page), row.category);
        }
    }
    EXPECT_EQ(TopLevelPosition(Category::Music), 0);
    EXPECT_EQ(TopLevelPosition(Category::Bookmarks), 14);
    EXPECT_EQ(TopLevelPosition(Category::Calls), kTopLevelCategoryCount - 1);
    EXPECT_EQ(FindCategoryRow(static_cast<Category>(kCategoryRowCount)), nullptr);
    EXPECT_EQ(FindCategoryRow(static_cast<Category>(-1)), nullptr);
    EXPECT_EQ(PageOfCategory(static_cast<Category>(kCategoryRowCount)), RightPanePage::None);
}

TEST(CategoryTable, DetectionStepsRunFromTheDeviceToTheCallHistory)
{
    // "Init Device", the sixteen categories: the progress counts in seventeenths.
    EXPECT_EQ(DetectionStepCount(), 17);
    EXPECT_EQ(DetectionStep(Category::Device), 1);
    EXPECT_EQ(DetectionStep(Category::Music), 2);
    EXPECT_EQ(DetectionStep(Category::Photos), 12);
    EXPECT_EQ(DetectionStep(Category::Bookmarks), 16);
    EXPECT_EQ(DetectionStep(Category::BookShelf), 0);
    EXPECT_STREQ(DetectionStepText(1), "Init Device");
    EXPECT_STREQ(DetectionStepText(5), "Podcast");
    EXPECT_STREQ(DetectionStepText(13), "Contact");
    EXPECT_EQ(DetectionStep(Category::Calls), 17);
    EXPECT_STREQ(DetectionStepText(17), "Call History");
    EXPECT_EQ(DetectionStepText(18), nullptr);
}

TEST(CategoryTable, EveryTextIsInEveryCatalogue)
{
    for (int language : {kLanguageGerman, kLanguageFrench, kLanguageItalian, kLanguageJapanese,
                         kLanguageChineseSimplified, kLanguageChineseTraditional}) {
        SCOPED_TRACE(language);
        InstallLocale(language);
        wxTranslations* translations = wxTranslations::Get();
        ASSERT_NE(translations, nullptr);
        for (int number = 0; number < kCategoryRowCount; ++number) {
            for (const char* id : MessageIds(CategoryRows()[number]))
                EXPECT_NE(translations->GetTranslatedString(id, "language"), nullptr) << id;
        }
    }
    InstallLocale(kLanguageEnglish);
}

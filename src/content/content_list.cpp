/*
 * Maps the content view's sub-views and categories to its lists, and gives for each list how many
 * text cells its rows fill and which of them the search compares.
 */
#include "content/content_list.h"

int TextColumnCount(ContentList list)
{
    // Each count is at most ContentRow::kMaxTexts, 6, because a list uses that many of a row's
    // texts.
    switch (list) {
    case ContentList::Media:
        return 6; // Title, Time, Size, Genres, Artists, Albums
    case ContentList::Pictures:
        return 3; // Title, Time, Size
    case ContentList::Contacts:
        return 4; // Name, Phone, Email, Address
    case ContentList::Conversations:
        return 2; // Name, Phone
    case ContentList::Notes:
        return 6; // Title, Content, ContentType, Folder, Created, Modified
    case ContentList::Bookmarks:
        return 3; // Title, Folder, Url
    case ContentList::Calls:
        return 6; // Name, Number, Date, Duration, Direction, Type
    }
    // Reached only for a value outside the enumerators, which gets no text cells.
    return 0;
}

const std::vector<int>& SearchedColumns(ContentList list)
{
    // The vectors are function-local statics, so the returned references stay valid for the rest
    // of the program; media leaves out 1 and 2, Time and Size.
    static const std::vector<int> kMedia = {0, 3, 4, 5};
    static const std::vector<int> kNone;
    static const std::vector<int> kFour = {0, 1, 2, 3};
    static const std::vector<int> kTwo = {0, 1};
    static const std::vector<int> kThree = {0, 1, 2};
    static const std::vector<int> kSix = {0, 1, 2, 3, 4, 5};
    switch (list) {
    case ContentList::Media:
        return kMedia;
    case ContentList::Pictures:
        return kNone;
    case ContentList::Contacts:
        return kFour;
    case ContentList::Conversations:
        return kTwo;
    case ContentList::Bookmarks:
        return kThree;
    case ContentList::Notes:
    // Notes and Calls both have six text columns and share one vector.
    case ContentList::Calls:
        return kSix;
    }
    return kNone;
}

bool SearchedListOfSubView(int subViewIndex, ContentList& list)
{
    switch (subViewIndex) {
    case 0:
        list = ContentList::Media;
        return true;
    case 5:
        list = ContentList::Contacts;
        return true;
    case 6:
        list = ContentList::Conversations;
        return true;
    case 7:
        list = ContentList::Notes;
        return true;
    case 8:
        list = ContentList::Bookmarks;
        return true;
    case 9:
        list = ContentList::Calls;
        return true;
    // Indices 1 to 4, the camera-roll and photo views, and any unknown index, give false and leave
    // list unchanged.
    default:
        return false;
    }
}

bool ListOfCategory(Category category, ContentList& list)
{
    // The list follows the page the category is shown on, so a category whose page is not listed
    // here, such as the pictures, gives false and leaves list unchanged.
    switch (PageOfCategory(category)) {
    case RightPanePage::Media:
        list = ContentList::Media;
        return true;
    case RightPanePage::Contacts:
        list = ContentList::Contacts;
        return true;
    case RightPanePage::Messages:
        list = ContentList::Conversations;
        return true;
    case RightPanePage::Notes:
        list = ContentList::Notes;
        return true;
    case RightPanePage::Bookmarks:
        list = ContentList::Bookmarks;
        return true;
    case RightPanePage::Calls:
        list = ContentList::Calls;
        return true;
    default:
        return false;
    }
}

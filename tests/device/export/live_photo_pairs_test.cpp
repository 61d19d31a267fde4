// Which items of an export are the two halves of a Live Photo, and the order
// that writes each pair together.
#include <gtest/gtest.h>

#include "device/export/live_photo_pairs.h"

namespace {

// One table row: partner[i] is the index of item i's other half or -1 when it has none, and order
// lists item indices in the sequence they are written, with each half of a pair right next to the
// other.
struct PairCase {
    const char* name;
    std::vector<const char*> paths;
    std::vector<int> partner;
    std::vector<size_t> order;
};

} // namespace

TEST(LivePhotoPairs, AStillAndAFilmOfOneNameInOneFolderPair)
{
    // Worked row "two pairs and a song between": items 0 and 3 share IMG_0002 and items 2 and 4
    // share IMG_0001, so partner is {3,-1,4,0,2}; the order takes 0, pulls its partner 3 in after
    // it, then 1, then 2 with 4 pulled in after it, giving {0,3,1,2,4}.
    const PairCase cases[] = {
        {"side by side", {"/DCIM/100APPLE/IMG_0001.HEIC", "/DCIM/100APPLE/IMG_0001.MOV"}, {1, 0}, {0, 1}},
        {"film first, apart: the still follows it",
         {"/DCIM/100APPLE/IMG_0001.MOV", "/DCIM/100APPLE/IMG_0002.JPG", "/DCIM/100APPLE/IMG_0001.HEIC"},
         {2, -1, 0},
         {0, 2, 1}},
        {"a JPEG still and an MP4, any case",
         {"/DCIM/100APPLE/IMG_0003.jpg", "/DCIM/100APPLE/IMG_0003.Mp4"},
         {1, 0},
         {0, 1}},
        {"other folders", {"/DCIM/100APPLE/IMG_0001.HEIC", "/DCIM/101APPLE/IMG_0001.MOV"}, {-1, -1}, {0, 1}},
        {"other names", {"/DCIM/100APPLE/IMG_0001.HEIC", "/DCIM/100APPLE/IMG_0002.MOV"}, {-1, -1}, {0, 1}},
        {"the name differs in case",
         {"/DCIM/100APPLE/IMG_0001.HEIC", "/DCIM/100APPLE/img_0001.MOV"},
         {-1, -1},
         {0, 1}},
        {"two stills",
         {"/DCIM/100APPLE/IMG_0001.HEIC", "/DCIM/100APPLE/IMG_0001.JPG", "/DCIM/100APPLE/IMG_0001.MOV"},
         {-1, -1, -1},
         {0, 1, 2}},
        {"the same film twice",
         {"/DCIM/100APPLE/IMG_0001.HEIC", "/DCIM/100APPLE/IMG_0001.MOV", "/DCIM/100APPLE/IMG_0001.MOV"},
         {-1, -1, -1},
         {0, 1, 2}},
        {"a PNG is no still of one",
         {"/DCIM/100APPLE/IMG_0001.PNG", "/DCIM/100APPLE/IMG_0001.MOV"},
         {-1, -1},
         {0, 1}},
        {"a dot in the folder, none in the name",
         {"/Photos/Album.2023/IMG", "/Photos/Album.2023/IMG.MOV"},
         {-1, -1},
         {0, 1}},
        {"two pairs and a song between",
         {"/DCIM/100APPLE/IMG_0002.MOV", "/Music/song.mp3", "/DCIM/100APPLE/IMG_0001.HEIC",
          "/DCIM/100APPLE/IMG_0002.HEIC", "/DCIM/100APPLE/IMG_0001.MOV"},
         {3, -1, 4, 0, 2},
         {0, 3, 1, 2, 4}},
        {"nothing", {}, {}, {}},
    };
    // The "two stills" and "the same film twice" rows show that when a name has a third candidate,
    // none of its items are paired, and the order stays as given.
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<wxString> paths;
        for (const char* path : c.paths)
            paths.push_back(path);
        // The C strings become wxString paths one by one; the empty row must yield two empty
        // vectors.
        const LivePhotoPlan plan = PlanLivePhotos(paths);
        EXPECT_EQ(plan.partner, c.partner);
        EXPECT_EQ(plan.order, c.order);
    }
}

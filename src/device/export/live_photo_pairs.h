#pragma once
// The Live Photos of an export. A phone keeps a Live Photo as a still and
// its short film side by side in one folder under one base name
// (IMG_0001.HEIC and IMG_0001.MOV); the export keeps them under one base
// name too, also when the name is taken and a number is added. Pairs are
// told from the items' device paths alone: two items of the same folder with
// the same base name, one a still (HEIC, HEIF, JPEG) and the other a film
// (MOV, MP4, M4V). A base name shared by more than one still or film in a
// folder pairs nothing.

#include <cstddef>
#include <vector>

#include <wx/string.h>

struct LivePhotoPlan {
    // Every item once, in the order the export writes them: the plan's own
    // order, except that the second of a pair follows the first at once.
    std::vector<std::size_t> order;
    // For each item (by its place in the plan) the other of its pair, or -1.
    std::vector<int> partner;
};

LivePhotoPlan PlanLivePhotos(const std::vector<wxString>& devicePaths);

// The file kinds of a pair, by the extension of the device path.
bool IsLivePhotoStill(const wxString& devicePath);
bool IsLivePhotoFilm(const wxString& devicePath);

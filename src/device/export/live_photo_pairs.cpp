/*
 * Pairs Live Photo stills with films using only their device paths. Each path counts as a still or
 * a film by its lowercase extension and is grouped under its path without the extension. A group
 * pairs its members only when it holds exactly one still and one film. PlanLivePhotos records each
 * pair in both directions in partner. It then builds an order that keeps the input order but moves
 * a partner up to directly follow whichever of the two comes first.
 */
#include "device/export/live_photo_pairs.h"

#include <map>

namespace {

wxString LowerExtension(const wxString& devicePath)
{
    const size_t slash = devicePath.find_last_of('/');
    const size_t dot = devicePath.find_last_of('.');
    // A dot before the last slash belongs to a folder name: "DCIM/100.APPLE/IMG" has no extension.
    if (dot == wxString::npos || (slash != wxString::npos && dot < slash))
        return wxString();
    return devicePath.substr(dot + 1).Lower();
}

// The folder and the base name together: the path without its extension.
wxString PairKey(const wxString& devicePath)
{
    const size_t slash = devicePath.find_last_of('/');
    const size_t dot = devicePath.find_last_of('.');
    // "DCIM/100APPLE/IMG_0001.HEIC" and ".../IMG_0001.MOV" share the key "DCIM/100APPLE/IMG_0001".
    // The key keeps its case, so "IMG_0001.HEIC" and "img_0001.mov" do not pair.
    return dot == wxString::npos || (slash != wxString::npos && dot < slash) ? devicePath
                                                                             : devicePath.substr(0, dot);
}

} // namespace

bool IsLivePhotoStill(const wxString& devicePath)
{
    const wxString extension = LowerExtension(devicePath);
    return extension == "heic" || extension == "heif" || extension == "jpg" || extension == "jpeg";
}

bool IsLivePhotoFilm(const wxString& devicePath)
{
    const wxString extension = LowerExtension(devicePath);
    return extension == "mov" || extension == "mp4" || extension == "m4v";
}

LivePhotoPlan PlanLivePhotos(const std::vector<wxString>& devicePaths)
{
    struct Members {
        std::vector<size_t> stills;
        std::vector<size_t> films;
    };
    std::map<wxString, Members> byKey;
    for (size_t i = 0; i < devicePaths.size(); ++i) {
        if (IsLivePhotoStill(devicePaths[i]))
            byKey[PairKey(devicePaths[i])].stills.push_back(i);
        else if (IsLivePhotoFilm(devicePaths[i]))
            byKey[PairKey(devicePaths[i])].films.push_back(i);
    }

    LivePhotoPlan plan;
    plan.partner.assign(devicePaths.size(), -1);
    for (const auto& [key, members] : byKey) {
        // IMG_0001.HEIC, IMG_0001.JPG and IMG_0001.MOV form two stills and one film, so none of
        // them is paired.
        if (members.stills.size() != 1 || members.films.size() != 1)
            continue;
        const size_t still = members.stills.front();
        const size_t film = members.films.front();
        plan.partner[still] = static_cast<int>(film);
        plan.partner[film] = static_cast<int>(still);
    }
    plan.order.reserve(devicePaths.size());
    std::vector<bool> placed(devicePaths.size(), false);
    // For paths [A.MOV, B.JPG, A.HEIC], partner is [2, -1, 0] and order is [0, 2, 1].
    for (size_t i = 0; i < devicePaths.size(); ++i) {
        if (placed[i])
            continue;
        plan.order.push_back(i);
        placed[i] = true;
        const int partner = plan.partner[i];
        if (partner >= 0 && !placed[static_cast<size_t>(partner)]) {
            plan.order.push_back(static_cast<size_t>(partner));
            placed[static_cast<size_t>(partner)] = true;
        }
    }
    return plan;
}

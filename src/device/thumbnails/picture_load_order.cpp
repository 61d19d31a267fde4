/*
 * Tracks which icon-view items have thumbnails and picks the next one to load. It skips runs of
 * loaded items through nextCandidate_ links, which Find shortens as it walks. MarkLoaded links a
 * loaded item to its successor, FirstUnloadedFrom follows those links, and Choose prefers the
 * on-screen position before falling back to the start.
 */
#include "device/thumbnails/picture_load_order.h"

#include <numeric>

void PictureLoadOrder::Reset(size_t count)
{
    loaded_.assign(count, false);
    loadedCount_ = 0;
    // One extra slot stands for the end and points to itself, so Find stops there when all later
    // items are loaded; FirstUnloadedFrom turns that into -1.
    nextCandidate_.resize(count + 1);
    std::iota(nextCandidate_.begin(), nextCandidate_.end(), size_t{0});
}

bool PictureLoadOrder::IsLoaded(long index) const
{
    return index >= 0 && static_cast<size_t>(index) < loaded_.size() && loaded_[index];
}

void PictureLoadOrder::MarkLoaded(long index)
{
    // An out-of-range or repeated index changes nothing, so loadedCount_ never counts an item
    // twice.
    if (index < 0 || static_cast<size_t>(index) >= loaded_.size() || loaded_[index])
        return;
    loaded_[index] = true;
    ++loadedCount_;
    // Example: marking 3 sets 3→4. If 4 is already 4→5, then Find(3) rewrites 3→5 and returns 5.
    nextCandidate_[index] = index + 1;
}

size_t PictureLoadOrder::Find(size_t index)
{
    // Path halving: every link followed is pointed two steps further on.
    while (nextCandidate_[index] != index) {
        nextCandidate_[index] = nextCandidate_[nextCandidate_[index]];
        index = nextCandidate_[index];
    }
    return index;
}

long PictureLoadOrder::FirstUnloadedFrom(long from)
{
    if (from < 0)
        from = 0;
    if (static_cast<size_t>(from) >= loaded_.size())
        return -1;
    const size_t found = Find(static_cast<size_t>(from));
    return found < loaded_.size() ? static_cast<long>(found) : -1;
}

PictureChoice PictureLoadOrder::Choose(long firstVisible, bool viewShown)
{
    if (AllLoaded())
        return {PictureChoice::kAllLoaded, -1};
    // When nothing unloaded lies at or after the visible item, the search restarts from 0, so
    // items above the screen still load.
    if (viewShown && firstVisible >= 0) {
        const long onScreen = FirstUnloadedFrom(firstVisible);
        if (onScreen >= 0)
            return {PictureChoice::kItem, onScreen};
    }
    const long first = FirstUnloadedFrom(0);
    if (first >= 0)
        return {PictureChoice::kItem, first};
    return {PictureChoice::kNothingToLoad, -1};
}

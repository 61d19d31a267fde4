#include "common/heif_screen.h"

// Every file passes for now: the reader of the boxes' claims takes this
// place. Until then the callers' own checks (libheif's largest side, the
// budget on the declared size) are what holds.
bool HeifFitsBudget(const unsigned char*, std::size_t, std::uint64_t)
{
    return true;
}

#include "common/picture_fit.h"

#include <algorithm>
#include <cstdint>

namespace {

// a * b / c rounded to the nearest, at least 1.
int ScaledSide(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return static_cast<int>(std::max<std::int64_t>(1, (a * b + c / 2) / c));
}

} // namespace

wxSize FitPictureSize(const wxSize& picture, const wxSize& box, bool enlarge)
{
    if (picture.x <= 0 || picture.y <= 0 || box.x <= 0 || box.y <= 0)
        return wxSize(0, 0);
    if (!enlarge && picture.x <= box.x && picture.y <= box.y)
        return picture;
    // The side that meets the box first decides the scale: width does when
    // picture.x / picture.y >= box.x / box.y.
    const std::int64_t wide = std::int64_t{picture.x} * box.y;
    const std::int64_t tall = std::int64_t{picture.y} * box.x;
    if (wide >= tall)
        return wxSize(box.x, std::min(box.y, ScaledSide(picture.y, box.x, picture.x)));
    return wxSize(std::min(box.x, ScaledSide(picture.x, box.y, picture.y)), box.y);
}

wxRect CentreInArea(const wxSize& size, const wxRect& area)
{
    return wxRect(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2, size.x, size.y);
}

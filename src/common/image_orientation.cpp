#include "common/image_orientation.h"

wxImage ApplyExifOrientation(const wxImage& image, int orientation)
{
    switch (orientation) {
    case 2:
        return image.Mirror(true);
    case 3:
        return image.Rotate180();
    case 4:
        return image.Mirror(false);
    case 5: // transposed: the rows were stored as columns
        return image.Rotate90(true).Mirror(true);
    case 6:
        return image.Rotate90(true);
    case 7: // transposed across the other diagonal
        return image.Rotate90(false).Mirror(true);
    case 8:
        return image.Rotate90(false);
    default:
        return image;
    }
}

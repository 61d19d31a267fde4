#pragma once
// A HEIF picture (the HEIC of a phone's camera) for its thumbnail, decoded
// with libheif: the small picture embedded in the file when it has one, else
// the primary picture itself when its declared size is within the budget.
// libheif turns and mirrors the picture as the file says (irot, imir), so it
// comes out upright.

#include <cstddef>
#include <cstdint>

#include <wx/image.h>

// Which of a file's pictures is wanted first: the small one embedded for a
// thumbnail, or the picture itself for showing large. The other is taken
// when the first is missing, over the budget or does not decode.
enum class HeifFirst { Embedded, Primary };

// Decodes the bytes into an RGB image. usedEmbedded, when given, says whether
// the file's own thumbnail was decoded. False for bytes libheif does not
// read, a picture over the budget (refused before decoding), or a failed
// decode; nothing is written to any log.
bool DecodeHeifThumbnail(const unsigned char* data, std::size_t size, std::uint64_t pixelBudget, wxImage& picture,
                         bool* usedEmbedded = nullptr, HeifFirst first = HeifFirst::Embedded);

#include "backup/typedstream_text.h"

#include "utf8_text.h"

#include <algorithm>
#include <cstdint>

namespace devicekit {

namespace {

// The archive's signature: a version byte, the length 11, "streamtyped".
// Only the word is required, within the first bytes.
constexpr char kSignature[] = "streamtyped";
constexpr std::size_t kSignatureWindow = 4;

// Class names are written with their length before them, so the length byte
// tells "NSString" from a longer name that ends the same way.
constexpr unsigned char kStringClass[] = {8, 'N', 'S', 'S', 't', 'r', 'i', 'n', 'g'};
constexpr unsigned char kMutableStringClass[] = {15,  'N', 'S', 'M', 'u', 't', 'a', 'b',
                                                 'l', 'e', 'S', 't', 'r', 'i', 'n', 'g'};

// Between the class name and the length: the class version, a reference to
// the superclass and the type string "+" with its length (0x01 0x2B). Seen as
// five bytes; a few more are allowed for other versions.
constexpr std::size_t kTypeHeaderWindow = 12;

const unsigned char* Find(const unsigned char* begin, const unsigned char* end, const unsigned char* what,
                          std::size_t whatSize)
{
    const unsigned char* found = std::search(begin, end, what, what + whatSize);
    return found == end ? nullptr : found;
}

} // namespace

std::optional<std::string> TypedStreamText::Read(const unsigned char* data, std::size_t size)
{
    if (!data)
        return std::nullopt;
    const unsigned char* const end = data + size;
    const std::size_t signatureSize = sizeof(kSignature) - 1;
    const unsigned char* signature = Find(data, data + std::min(size, kSignatureWindow + signatureSize),
                                          reinterpret_cast<const unsigned char*>(kSignature), signatureSize);
    if (!signature)
        return std::nullopt;
    const unsigned char* at = signature + signatureSize;

    // The first string class named in the archive is the one of the text:
    // an attributed string archives its string before anything else.
    const unsigned char* plain = Find(at, end, kStringClass, sizeof(kStringClass));
    const unsigned char* mutableName = Find(at, end, kMutableStringClass, sizeof(kMutableStringClass));
    const unsigned char* className = nullptr;
    if (plain && (!mutableName || plain < mutableName))
        at = (className = plain) + sizeof(kStringClass);
    else if (mutableName)
        at = (className = mutableName) + sizeof(kMutableStringClass);
    if (!className)
        return std::nullopt;

    // The type header ends with the one-character type string "+".
    const unsigned char* headerEnd = at + std::min<std::size_t>(kTypeHeaderWindow, end - at);
    const unsigned char typeString[] = {0x01, '+'};
    const unsigned char* type = Find(at, headerEnd, typeString, sizeof(typeString));
    if (!type)
        return std::nullopt;
    at = type + sizeof(typeString);

    // The length: one byte below 0x80, or 0x81 and 16 bits, or 0x82 and 32
    // bits, little-endian.
    if (at == end)
        return std::nullopt;
    const unsigned char form = *at++;
    std::uint64_t length = 0;
    std::size_t width = 0;
    if (form < 0x80)
        length = form;
    else if (form == 0x81)
        width = 2;
    else if (form == 0x82)
        width = 4;
    else
        return std::nullopt;
    if (static_cast<std::size_t>(end - at) < width)
        return std::nullopt;
    for (std::size_t i = 0; i < width; ++i)
        length |= std::uint64_t(at[i]) << (8 * i);
    at += width;
    if (length > static_cast<std::uint64_t>(end - at))
        return std::nullopt;

    const char* text = reinterpret_cast<const char*>(at);
    return std::string(text, Utf8Text::ValidPrefixLength(text, static_cast<std::size_t>(length)));
}

} // namespace devicekit

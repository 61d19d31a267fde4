/*
 * Indexes each named contact's property values three ways: addresses lowered, numbers by all their
 * digits, and numbers by their last digits. Find looks a handle up in that same order.
 */
#include "contact_names.h"

#include <cctype>

namespace devicekit {

namespace {

std::string Lowered(const char* text)
{
    std::string lowered;
    // Lowers byte by byte; a null text gives an empty string.
    for (const char* c = text; c && *c; ++c)
        lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return lowered;
}

bool IsAddress(const char* text)
{
    for (const char* c = text; c && *c; ++c) {
        if (*c == '@')
            return true;
    }
    return false;
}

} // namespace

std::string ContactNames::Digits(const char* text)
{
    std::string digits;
    // Only the ASCII digits 0-9 are kept, so "+1 (415) 555-0102" gives "14155550102"; a null text
    // gives "".
    for (const char* c = text; c && *c; ++c) {
        if (*c >= '0' && *c <= '9')
            digits += *c;
    }
    return digits;
}

ContactNames::ContactNames(const HandoverContact* contacts)
{
    for (const HandoverContact* contact = contacts; contact; contact = contact->next) {
        if (!contact->name)
            continue;
        for (const HandoverProperty* property = contact->properties; property; property = property->next) {
            if (!property->value)
                continue;
            if (IsAddress(property->value)) {
                // emplace never replaces a key, so the first contact holding a value keeps it.
                byAddress_.emplace(Lowered(property->value), contact->name);
                continue;
            }
            const std::string digits = Digits(property->value);
            if (digits.empty())
                continue;
            byDigits_.emplace(digits, contact->name);
            // The key is the last ten digits, or all of them when there are fewer, so
            // "14155550102" is also filed as "4155550102".
            if (digits.size() >= kFewestDigits)
                byLastDigits_.emplace(
                    digits.substr(digits.size() > kSignificantDigits ? digits.size() - kSignificantDigits : 0),
                    contact->name);
        }
    }
}

const char* ContactNames::Find(const char* handle) const
{
    if (!handle)
        return nullptr;
    if (IsAddress(handle)) {
        const auto found = byAddress_.find(Lowered(handle));
        return found != byAddress_.end() ? found->second : nullptr;
    }
    const std::string digits = Digits(handle);
    if (digits.empty())
        return nullptr;
    if (const auto found = byDigits_.find(digits); found != byDigits_.end())
        return found->second;
    // Numbers of one to four digits match only exactly.
    if (digits.size() < kFewestDigits)
        return nullptr;
    // "(415) 555-0102" gives "4155550102", which misses the exact key "14155550102" but finds its
    // last-ten key here.
    const auto found = byLastDigits_.find(
        digits.substr(digits.size() > kSignificantDigits ? digits.size() - kSignificantDigits : 0));
    return found != byLastDigits_.end() ? found->second : nullptr;
}

} // namespace devicekit

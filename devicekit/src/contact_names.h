#ifndef DEVICEKIT_CONTACT_NAMES_H
#define DEVICEKIT_CONTACT_NAMES_H
// Finds the contact a phone number or an e-mail address belongs to, so a
// conversation or a call can be shown with a name. A number matches a
// property value with the same digits ("+1 (415) 555-0102" and
// "+14155550102"); failing that, one whose last ten digits are the same, so
// a number stored without its country code still finds its owner. An e-mail
// address matches without regard to case. The first contact wins.
//
// Keeps pointers to the contacts' names: the contacts must outlive it (copy
// a name found into the list that keeps it).
#include "devicekit/devicekit.h"

#include <string>
#include <unordered_map>

namespace devicekit {

class ContactNames {
public:
    explicit ContactNames(const HandoverContact* contacts);

    // The name of the contact with this number or address, or null.
    const char* Find(const char* handle) const;

    static std::string Digits(const char* text);

private:
    static constexpr std::size_t kSignificantDigits = 10;
    static constexpr std::size_t kFewestDigits = 5; // shorter numbers are codes, not owners

    std::unordered_map<std::string, const char*> byDigits_;
    std::unordered_map<std::string, const char*> byLastDigits_;
    std::unordered_map<std::string, const char*> byAddress_;
};

} // namespace devicekit

#endif

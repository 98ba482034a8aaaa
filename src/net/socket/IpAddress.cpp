/*
 * Turns literals and names into addresses through the system resolver, keeping each one as numeric
 * text; both public methods share one lookup and differ in its flags and in how they report an
 * empty result.
 */
#include "net/socket/IpAddress.h"

#include <netdb.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace QEL {

std::optional<IpAddress> IpAddress::TryParse(const std::string& text)
{
    int error = 0;
    const std::vector<IpAddress> addresses = LookUp(text, AI_NUMERICHOST, error);
    return addresses.empty() ? std::nullopt : std::optional(addresses.front());
}

std::vector<IpAddress> IpAddress::Resolve(const std::string& name)
{
    // Preset for an empty name, which skips the lookup but still needs an error code for the
    // message below.
    int error = EAI_NONAME;
    std::vector<IpAddress> addresses = name.empty() ? std::vector<IpAddress>() : LookUp(name, 0, error);
    if (addresses.empty()) {
        throw std::runtime_error("cannot resolve '" + name + "': " + gai_strerror(error));
    }
    return addresses;
}

std::vector<IpAddress> IpAddress::LookUp(const std::string& name, int flags, int& error)
{
    // Without a socket type, the resolver may list one address once per type, and a name with a
    // single address would look like several.
    const addrinfo wanted{.ai_flags = flags, .ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    error = getaddrinfo(name.c_str(), nullptr, &wanted, &first);
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(first, freeaddrinfo);

    std::vector<IpAddress> addresses;
    for (const addrinfo* entry = first; entry; entry = entry->ai_next) {
        std::array<char, NI_MAXHOST> text{};
        // Writing the address back as text gives equal addresses one spelling: "0:0:0:0:0:0:0:1"
        // becomes "::1", which the default comparison relies on.
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text.data(), text.size(), nullptr, 0, NI_NUMERICHOST) == 0) {
            addresses.push_back(IpAddress(text.data()));
        }
    }
    return addresses;
}

} // namespace QEL

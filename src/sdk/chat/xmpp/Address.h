#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace ZUB::Xmpp {

// Addresses as the protocol compares them: the user name and the domain without regard to case, the resource exactly.
// The server answers in its own spelling ("dockside@…" for "DockSide@…"), so every check and every key of an address
// goes through these, and what the server wrote is kept as it wrote it. Letters beyond ASCII are compared exactly: the
// game's accounts, rooms and domains are ASCII, and folding the others would need the server's own tables.

/// The address up to its resource: the user name and the domain, or the domain alone.
std::string_view BareOf(std::string_view address);
/// The resource after the first "/", empty without one; a room's occupant's nickname.
std::string_view ResourceOf(std::string_view address);
/// The domain: between the user name's "@" and the resource.
std::string_view DomainOf(std::string_view address);
/// Whether the two are one address.
bool SameAddress(std::string_view one, std::string_view other);
/// Whether the two are of one account, room or server, whatever their resources.
bool SameBare(std::string_view one, std::string_view other);
/// Whether two domains, or two user names, are one.
bool SamePart(std::string_view one, std::string_view other);

/// Whether a list of addresses holds that one, in whatever spelling.
template <class Addresses>
bool HoldsAddress(const Addresses& addresses, std::string_view address)
{
    return std::ranges::any_of(addresses, [&](std::string_view known) { return SameAddress(known, address); });
}

/// Hash and equality for maps and sets of addresses, which find an address in any spelling of its name and domain.
struct AddressHash
{
    using is_transparent = void;
    size_t operator()(std::string_view address) const;
};

struct AddressEqual
{
    using is_transparent = void;
    bool operator()(std::string_view one, std::string_view other) const { return SameAddress(one, other); }
};

/// Orders addresses for the sorted maps, an address's spellings together.
struct AddressLess
{
    using is_transparent = void;
    bool operator()(std::string_view one, std::string_view other) const;
};

} // namespace ZUB::Xmpp

/*
 * Splits and compares addresses as views into the caller's text, which must outlive them.
 * Everything rests on BareEnd: what stands before the first "/" is compared with ASCII capitals
 * folded, the rest byte for byte. Hash, equality and order follow this one rule and must change
 * together, or a map would miss keys that it holds.
 */
#include "sdk/chat/xmpp/Address.h"

#include <algorithm>
#include <compare>
#include <cstdint>

namespace ZUB::Xmpp {
namespace {

char Folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

size_t BareEnd(std::string_view address)
{
    // Without a "/" the search gives npos, which the minimum turns into the length;
    // "room@host/Nick" gives 9.
    return std::min(address.find('/'), address.size());
}

} // namespace

std::string_view BareOf(std::string_view address)
{
    return address.substr(0, BareEnd(address));
}

std::string_view ResourceOf(std::string_view address)
{
    const size_t end = BareEnd(address);
    return end < address.size() ? address.substr(end + 1) : std::string_view();
}

std::string_view DomainOf(std::string_view address)
{
    const std::string_view bare = BareOf(address);
    const size_t at = bare.find('@');
    return at == std::string_view::npos ? bare : bare.substr(at + 1);
}

bool SamePart(std::string_view one, std::string_view other)
{
    return std::ranges::equal(one, other, {}, Folded, Folded);
}

bool SameBare(std::string_view one, std::string_view other)
{
    return SamePart(BareOf(one), BareOf(other));
}

bool SameAddress(std::string_view one, std::string_view other)
{
    // The resource with its "/", so that "room/" is not "room".
    const size_t oneEnd = BareEnd(one);
    const size_t otherEnd = BareEnd(other);
    return SamePart(one.substr(0, oneEnd), other.substr(0, otherEnd)) && one.substr(oneEnd) == other.substr(otherEnd);
}

size_t AddressHash::operator()(std::string_view address) const
{
    // FNV-1a over the folded name and domain, then the resource as it stands.
    const size_t end = BareEnd(address);
    uint64_t hash = 14695981039346656037ULL;
    for (size_t i = 0; i < address.size(); ++i) {
        // "Dock@Host/Nick" is hashed as "dock@host/Nick", so both give one value.
        hash = (hash ^ static_cast<unsigned char>(i < end ? Folded(address[i]) : address[i])) * 1099511628211ULL;
    }
    return static_cast<size_t>(hash);
}

bool AddressLess::operator()(std::string_view one, std::string_view other) const
{
    const std::string_view oneBare = BareOf(one);
    const std::string_view otherBare = BareOf(other);
    const auto bareOrder =
        std::lexicographical_compare_three_way(oneBare.begin(), oneBare.end(), otherBare.begin(), otherBare.end(),
                                               [](char a, char b) { return Folded(a) <=> Folded(b); });
    if (bareOrder != 0) {
        return bareOrder < 0;
    }
    // Both rests begin at their "/" or are empty, so "a@b" sorts before "a@b/x".
    return one.substr(oneBare.size()) < other.substr(otherBare.size());
}

} // namespace ZUB::Xmpp

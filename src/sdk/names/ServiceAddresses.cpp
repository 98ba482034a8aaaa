/*
 * Reads the three alternative addresses of a service from JSON, builds URLs from them and picks
 * the next one when a request fails. m_Current is the index of the address in use, and kCount
 * means there is none. FailOver finds the address a failed URL was built on through OriginOf,
 * advances m_Current if need be, and puts the rest of the old URL behind the new base.
 */
#include "sdk/names/ServiceAddresses.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"

namespace ZUB {
namespace {

ServersNameModel ReadAddress(const Json& entry, std::string_view suffix)
{
    // With the suffix "2" the member "host" is read from "host2". A null value counts as missing,
    // while an empty text is let through and left to IsValid.
    const auto member = [&](std::string_view name) {
        const std::string key = Concat(name, suffix);
        if (entry.Get(key).IsNull()) {
            throw FormatError(Format("a service has no \"{0}\"", key));
        }
        return entry.Get(key).Text();
    };
    // The values must stand in the order in which ServersNameModel declares its members; all are
    // strings, so the compiler would not notice a swap.
    return {member("host"), member("https_port"), member("port"), member("path"), member("schema")};
}

/// Whether `url` is `base` and a path or query; "http://host:81" is not on "http://host:8".
bool IsOn(std::string_view url, std::string_view base)
{
    if (!url.starts_with(base)) {
        return false;
    }
    const std::string_view rest = url.substr(base.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || base.ends_with('/');
}

} // namespace

std::string ServersNameModel::GetURL() const
{
    std::string url;
    if (!IsBlank(schema)) {
        url += schema + "://";
    }
    if (!IsBlank(host)) {
        url += host;
    }
    // Port 8443 gives "host:8443"; 443 or a blank port gives the host alone, whatever the schema.
    if (!IsBlank(https_port) && https_port != "443") {
        url += ":" + https_port;
    }
    return IsBlank(path) ? url : url + path;
}

// FirstValidFrom reads m_Addresses, which therefore has to be declared, and so initialised, before
// m_Current.
ServiceAddresses::ServiceAddresses(const Json& entry)
    : m_Addresses{ReadAddress(entry, ""), ReadAddress(entry, "2"), ReadAddress(entry, "3")},
      m_Current(FirstValidFrom(0))
{}

const ServersNameModel* ServiceAddresses::Current() const
{
    return m_Current < kCount ? &m_Addresses[m_Current] : nullptr;
}

std::string ServiceAddresses::FailOver(const std::string& failedUrl)
{
    const size_t origin = OriginOf(failedUrl);
    if (origin == kCount) {
        return {};
    }
    // If another request has moved the service on meanwhile, its new address is yet to be tried.
    if (origin == m_Current) {
        const size_t next = FirstValidFrom(m_Current + 1);
        if (next == kCount) {
            return {};
        }
        m_Current = next;
    }
    // Only the base is exchanged; the path and query of the failed request are kept.
    return m_Addresses[m_Current].GetURL() + failedUrl.substr(m_Addresses[origin].GetURL().size());
}

size_t ServiceAddresses::FirstValidFrom(size_t index) const
{
    while (index < kCount && !m_Addresses[index].IsValid()) {
        ++index;
    }
    return index;
}

/// The longest match among the addresses used so far; of two equal ones, the later.
size_t ServiceAddresses::OriginOf(const std::string& url) const
{
    size_t origin = kCount;
    size_t matched = 0;
    for (size_t i = FirstValidFrom(0); i < kCount && i <= m_Current; i = FirstValidFrom(i + 1)) {
        const std::string base = m_Addresses[i].GetURL();
        // Equal lengths go to the later address. If 0 and 1 were the same and 1 current, choosing
        // 0 would hand out address 1 again and again and never reach 2.
        if (base.size() >= matched && IsOn(url, base)) {
            origin = i;
            matched = base.size();
        }
    }
    return origin;
}

} // namespace ZUB

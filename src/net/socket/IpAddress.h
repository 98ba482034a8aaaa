#pragma once

#include <optional>
#include <string>
#include <vector>

namespace QEL {

/// An IPv4 or IPv6 address.
class IpAddress
{
public:
    /// Reads a literal address.
    static std::optional<IpAddress> TryParse(const std::string& text);
    /// All addresses of a name, in the resolver's order. It may block. Throws std::runtime_error for an unknown name.
    static std::vector<IpAddress> Resolve(const std::string& name);

    bool IsV6() const { return m_Text.find(':') != std::string::npos; }
    const std::string& ToString() const { return m_Text; }

    bool operator==(const IpAddress&) const = default;

private:
    explicit IpAddress(std::string text) : m_Text(std::move(text)) {}
    static std::vector<IpAddress> LookUp(const std::string& name, int flags, int& error);

    std::string m_Text;
};

struct IpEndPoint
{
    IpAddress Address;
    int Port = 0;
};

} // namespace QEL

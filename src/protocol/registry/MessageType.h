#pragma once

#include "base/object/Ptr.h"
#include "protocol/Fwd.h"

#include <cstdint>
#include <string_view>

namespace cspb {

/// The hash by which client and server turn a class name into a message id. It is defined on UTF-16 units, which
/// are the same as the bytes for the ASCII names that a schema allows.
constexpr uint32_t BKDRHash(std::string_view name)
{
    uint32_t hash = 0;
    for (const char letter : name) {
        hash = hash * 131 + static_cast<uint8_t>(letter);
    }
    return hash;
}

/// Describes one message class. Each class has exactly one, its `kType`, so addresses may be compared.
struct MessageType
{
    std::string_view Name;     // "LoginReq"
    std::string_view FullName; // "cspb.LoginReq"
    uint32_t Id;               // precedes the body in a frame
    Ptr<IMessage> (*Create)();

    template <class T>
    static constexpr MessageType Of(std::string_view name, std::string_view fullName)
    {
        return {name, fullName, BKDRHash(name), []() -> Ptr<IMessage> { return New<T>(); }};
    }
};

} // namespace cspb

#pragma once

#include "sdk/Fwd.h"

#include <cstdint>
#include <string>

namespace ZUB {

/// The character that is being played.
struct SDKCharacterInfo
{
    /// Holds no token.
    std::string ToString() const;

    std::string CharacterId;
    std::string ServerId;
    std::string AllianceId;
    std::string AllianceName;
    std::string JWTToken;
    std::string NickName;
    std::string IconUrl;
    std::string IconFrame;
    std::string ZoneName;
    int64_t CharacterLevel = 1;
    int64_t CharacterCreateTime = 0;
};

} // namespace ZUB

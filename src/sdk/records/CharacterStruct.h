#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <string>

namespace ZUB {

/// One of an account's characters, as the gateway lists it.
struct CharacterStruct
{
    /// False, and logged, unless the element has all that the gateway must send.
    bool SaveData(const Json& element);

    std::string CharacterId;
    bool Forbidden = false;
    std::string Icon;
    std::string IconFrame;
    std::string LastLogin;
    std::string Level;
    std::string MetaInfo;
    std::string NickName;
    std::string Power;
    std::string ServerId;
    std::string Title;
    std::string VipLevel;
    int LoginCount = 0;

    // The gateway does not send these.
    std::string ServerName;
    std::string ServerTime;
    std::string Balance;
    std::string PartyName;
    std::string RoleCreateTime;
};

} // namespace ZUB

#pragma once

#include "sdk/names/Names.h"

#include <string>

namespace ZUB {

/// What the game tells the SDK about itself at start-up.
struct SDKAppInfo
{
    std::string GameId;
    std::string GameVersion;
    std::string ClientKey;
    Names::Env Env = Names::Env::gold;
    /// The base address of the name service. Required.
    std::string NameAddress;

    /// Selects the mainland push service, which the next two fields unlock.
    bool IsPublishedOnMainland = false;
    std::string BaiduSppAppKey;
    std::string BaiduSppAppSec;

    /// Drains the main-thread queue on real time, and so also while the game's time stands still.
    bool DisableNewUpdateRegister = false;
};

} // namespace ZUB

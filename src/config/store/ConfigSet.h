#pragma once

#include "config/Fwd.h"

#include <string_view>

namespace Cfg {

/// Knows how to drop each table and constant set that the game has used. Main thread only.
class ConfigSet
{
public:
    /// Replaces the action that the class had before.
    static void Register(std::string_view type, void (*cleanup)());

    /// Runs every action, so that all designer data is read afresh.
    static void Cleanup();
};

} // namespace Cfg

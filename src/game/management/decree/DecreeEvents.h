#pragma once

#include <string>

namespace Q7::ScriptGame {

/// The server sent the state of one or more decrees; `LDecreeMgr` holds it.
struct TEventOnDecreeChange
{};

namespace RationCenter {

/// The record player asks for a track: `CDMusicName` is its music state.
struct TEventPolicyMusicChange
{
    std::string CDMusicName;
};

} // namespace RationCenter
} // namespace Q7::ScriptGame

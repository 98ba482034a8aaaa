#pragma once

#include "base/text/EnumNames.h"
#include "engine/Fwd.h"

#include <string>

namespace engine {

/// The numbers are those that the servers know.
enum class RuntimePlatform
{
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
};
ENUM_NAMES(RuntimePlatform, OSXEditor, OSXPlayer, WindowsPlayer, WindowsEditor, IPhonePlayer, Android)

constexpr bool IsEditor(RuntimePlatform platform)
{
    return platform == RuntimePlatform::OSXEditor || platform == RuntimePlatform::WindowsEditor;
}

/// What the installed application says about itself. The host fills it in before other threads start.
struct Product
{
    /// The services are written for the phone client and would stay idle for any other platform.
    static constexpr RuntimePlatform kPlatform = RuntimePlatform::Android;

    static Product& Current();

    std::string Name = "Q7";
    std::string Identifier = "org.example.q7";
    std::string Version = "1.0.0";
    /// The scheme of links that lead into the game.
    std::string UrlScheme = "q7";
    bool IsDebugBuild = false;
};

} // namespace engine

#pragma once

namespace Q7::ScriptCore {

/// The scene that the engine loads first; it holds the boot object.
inline constexpr const char* FirstScene = "Boot";

/// Makes every library's types known by name, and installs the start-up hooks of every library around the first
/// scene, whose boot object then runs the boot flow. Once per process, before `Lifecycle::Start`.
void PrepareClient();

/// Whether the boot flow has entered a city scene and no black screen covers it any more.
bool IsCityShown();

} // namespace Q7::ScriptCore

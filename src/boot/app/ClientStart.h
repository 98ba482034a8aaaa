#pragma once

namespace Q7::ScriptCore {

/// The scene that the engine loads first; it holds the boot object.
inline constexpr const char* FirstScene = "Boot";

/// Makes every library's types known by name, and installs the start-up hooks of every library around the first
/// scene, whose boot object then runs the boot flow. Once per process, before `Lifecycle::Start`.
void PrepareClient();

/// Ends what the client began in the process, as the process's end would: the modules with the game's connection, the
/// remote log's worker (what it had not sent stays queued), the SDK with its threads, the run of the engine with its
/// own, and the log. A program that booted the client calls it before it returns from `main`, so that no thread of
/// the client runs on into the process's exit; a next `Lifecycle::Start` in the process begins as the first did.
void EndClient();

/// Whether the boot flow has entered a city scene and no black screen covers it any more.
bool IsCityShown();

} // namespace Q7::ScriptCore

#pragma once

#include "engine/Fwd.h"

#include <string>
#include <string_view>

namespace engine {

/// Small settings that are kept between runs, in one file of the persistent folder. For any thread.
///
/// A key holds one integer, float or text; reading it as another type gives the fallback. Changes reach the file
/// with Save(), which also runs when the game pauses or quits. Each save leaves a copy beside the file, and both hold
/// a hash of the values: a file that is missing, does not read, or whose values are not those that were saved, is set
/// aside, reported, and read from the copy, whose values are written back as they are read. A copy that is missing,
/// damaged or older than the file is written again as the file is read, so that neither is ever the only home.
class Preferences
{
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = "");

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the file and its copy if anything has changed. A failure is logged once, and each later call tries again.
    static void Save();
    /// Forgets what was not saved, as a crash would.
    static void Reload();
};

} // namespace engine

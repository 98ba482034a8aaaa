#pragma once

#include "base/bytes/Bytes.h"
#include "sdk/Fwd.h"

#include <string>
#include <vector>

namespace ZUB {

/// Files in the storage that all apps of a phone share. Nothing here throws. Main thread.
///
/// A `relative` path starts with "/" and lies in that storage; where there is none, such operations fail.
class GameFileUtilAndroid
{
public:
    static bool CanWriteStorage() { return mCanWriteStorage; }
    /// The permission is never asked for, so this only withdraws it.
    static void RequestExternal() { mCanWriteStorage = false; }
    static inline bool mCanWriteStorage = false;

    static std::string GetAndroidExternalStoragePath();
    static std::string GetWritePath(const std::string& relative);
    static bool FileExist(const std::string& relative);
    static bool Save(ByteSpan content, const std::string& relative);
    /// Adds a line.
    static void AppendFile(const std::string& relative, const std::string& text);
    static bool FileRemove(const std::string& relative);

    // These take full paths.
    static std::string ReadFile(const std::string& path);
    /// Replaces the content by one line.
    static void WriteFile(const std::string& path, const std::string& text);
    static bool Rename(const std::string& from, const std::string& to);
    static bool CreateFolderByFile(const std::string& path);
    static void saveDirectory(const std::string& dir);
    /// Every folder below `dir`, each followed by its own.
    static std::vector<std::string> GetDirs(const std::string& dir);
    static std::vector<std::string> GetFileName(const std::string& dir);
    static std::vector<std::string> GetAllFileName(const std::string& root);
};

} // namespace ZUB

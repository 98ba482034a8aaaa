#pragma once

#include "base/bytes/Bytes.h"
#include "base/files/IoError.h"
#include "base/time/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Whole files. Failures throw IoError; whatever writes a file also makes its folder.
namespace base::File {

bool Exists(std::string_view path);
int64_t Size(std::string_view path);
DateTime LastWriteTimeUtc(std::string_view path);
void SetLastWriteTimeUtc(std::string_view path, DateTime time);

Bytes ReadBytes(std::string_view path);
/// Drops a byte order mark.
std::string ReadText(std::string_view path);
/// None if the file is absent or cannot be read.
std::optional<Bytes> TryReadBytes(std::string_view path);
std::optional<std::string> TryReadText(std::string_view path);

enum class Access
{
    Normal,
    OwnerOnly
};

/// Crash-safe: whatever happens, the file afterwards holds all of its old content or all of the new. It is written to
/// a temporary file beside it, synced, renamed over it, and the folder is synced. The temporary
/// file that a killed write leaves beside it goes at the next write of the file, or at its first read in a process.
void WriteBytes(std::string_view path, ByteSpan bytes, Access access = Access::Normal);
void WriteText(std::string_view path, std::string_view text, Access access = Access::Normal);
/// Removes the temporary files that killed writes left anywhere under a folder, for a store of files of its own that
/// may never read or write again a file whose write was killed. Those of writers that still run stay.
void RemoveLeftoversIn(std::string_view folder);
void AppendText(std::string_view path, std::string_view text);

/// These replace an existing target.
void Copy(std::string_view from, std::string_view to);
void Move(std::string_view from, std::string_view to);
/// Whether there was such a file.
bool Delete(std::string_view path);
/// Moves a file that cannot be used out of the way, as evidence, to `path` with `suffix` added, or where an earlier
/// one lies there already, to the first free name of `path` with `suffix` and ".2", ".3" ...: no copy set aside
/// before is overwritten. The rename is synced. Gives the name that the file now has. Throws IoError.
std::string SetAside(std::string_view path, std::string_view suffix);

} // namespace base::File

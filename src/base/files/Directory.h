#pragma once

#include "base/files/IoError.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Folders. Failures throw IoError.
namespace base::Directory {

enum class Search
{
    TopOnly,
    Recursive
};

bool Exists(std::string_view path);
/// Makes the folder and those above it, where they are missing.
void Create(std::string_view path);
/// Makes a new folder, for this user alone, in the system's temporary folder, named by the prefix ("q7-...-"), this
/// process and a random part. The first call in a folder deletes there what processes of this user that have ended
/// left, which a killed or crashed process does; those of processes that run stay.
std::string CreateTemporary(std::string_view prefix);
/// Deletes the folder with all that is in it; tells whether there was one.
bool Delete(std::string_view path);
void Move(std::string_view from, std::string_view to);

/// Sorted paths that start with `path`, of the entries whose names match a pattern with "*" and "?".
/// A folder that does not exist has none.
std::vector<std::string> GetFiles(std::string_view path, std::string_view pattern = "*",
                                  Search search = Search::TopOnly);
std::vector<std::string> GetDirectories(std::string_view path, std::string_view pattern = "*",
                                        Search search = Search::TopOnly);

} // namespace base::Directory

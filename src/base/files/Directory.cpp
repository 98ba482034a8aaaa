#include "base/files/Directory.h"

#include "base/files/DiskFullError.h"
#include "base/files/Path.h"
#include "base/text/Format.h"

#include <fnmatch.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace base::Directory {
namespace {

namespace fs = std::filesystem;

void Check(const std::error_code& error, std::string_view action, std::string_view path)
{
    if (error) {
        ThrowIoError(action, path, error.value());
    }
}

std::vector<std::string> List(std::string_view path, fs::file_type type, const std::string& pattern, Search search)
{
    std::vector<std::string> paths;
    if (!Exists(path)) {
        return paths;
    }
    std::error_code error;
    for (fs::recursive_directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code vanished;
        if (entry->status(vanished).type() == type &&
            ::fnmatch(pattern.c_str(), entry->path().filename().c_str(), 0) == 0) {
            paths.push_back(entry->path());
        }
        if (search == Search::TopOnly) {
            entry.disable_recursion_pending();
        }
    }
    Check(error, "list", path);
    std::ranges::sort(paths);
    return paths;
}

} // namespace

bool Exists(std::string_view path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

void Create(std::string_view path)
{
    std::error_code error;
    if (!path.empty()) {
        fs::create_directories(path, error);
    }
    Check(error, "create the folder", path);
}

std::string CreateTemporary(std::string_view prefix)
{
    std::string path = Path::Combine(fs::temp_directory_path().string(), Concat(prefix, "XXXXXX"));
    if (!::mkdtemp(path.data())) {
        throw IoError("create the folder", path, errno);
    }
    return path;
}

bool Delete(std::string_view path)
{
    if (!Exists(path)) {
        return false;
    }
    std::error_code error;
    fs::remove_all(path, error);
    Check(error, "delete", path);
    return true;
}

void Move(std::string_view from, std::string_view to)
{
    Create(Path::GetDirectoryName(to));
    std::error_code error;
    fs::rename(from, to, error);
    Check(error, "move", from);
}

std::vector<std::string> GetFiles(std::string_view path, std::string_view pattern, Search search)
{
    return List(path, fs::file_type::regular, std::string(pattern), search);
}

std::vector<std::string> GetDirectories(std::string_view path, std::string_view pattern, Search search)
{
    return List(path, fs::file_type::directory, std::string(pattern), search);
}

} // namespace base::Directory

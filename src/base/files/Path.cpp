/*
 * Splits and joins paths as text at the last slash and the last dot, without asking the disk. Only
 * the full and relative paths depend on the process, through its current folder, and links are not
 * resolved there either.
 */
#include "base/files/Path.h"

#include "base/files/IoError.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"

#include <filesystem>

namespace base::Path {
namespace {

std::string_view FileNameOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == path.npos ? path : path.substr(slash + 1);
}

/// From the last dot of the file name on.
std::string_view ExtensionOf(std::string_view path)
{
    const std::string_view name = FileNameOf(path);
    // Without a dot `rfind` gives npos, which `min` turns into the name's length, so the extension
    // is empty.
    return name.substr(std::min(name.rfind('.'), name.size()));
}

} // namespace

std::string Combine(std::string_view first, std::string_view second)
{
    if (first.empty() || IsAbsolute(second)) {
        return std::string(second);
    }
    // An empty second part adds no slash: "a" and "" give "a".
    return Concat(first, first.ends_with('/') || second.empty() ? "" : "/", second);
}

bool IsSafeRelative(std::string_view path)
{
    // The added slashes let one search find ".." at either end too: "a/.." becomes "/a/../", while
    // "a..b" passes.
    return !path.empty() && !IsAbsolute(path) && path.find('\\') == path.npos && path.find('\0') == path.npos &&
           !Contains(Concat('/', path, '/'), "/../");
}

std::string CombineInside(std::string_view folder, std::string_view relative)
{
    if (!IsSafeRelative(relative)) {
        throw IoError(Format("The path '{0}' does not stay inside '{1}'.", relative, folder));
    }
    return Combine(folder, relative);
}

bool IsAbsolute(std::string_view path)
{
    return path.starts_with('/');
}

std::string GetDirectoryName(std::string_view path)
{
    const size_t slash = path.rfind('/');
    // At least one character is kept, so that "/a" gives "/" and not an empty path.
    return slash == path.npos ? std::string() : std::string(path.substr(0, std::max<size_t>(slash, 1)));
}

std::string GetFileName(std::string_view path)
{
    return std::string(FileNameOf(path));
}

std::string GetExtension(std::string_view path)
{
    const std::string_view extension = ExtensionOf(path);
    return extension == "." ? std::string() : std::string(extension);
}

std::string GetFileNameWithoutExtension(std::string_view path)
{
    return ChangeExtension(FileNameOf(path), "");
}

std::string ChangeExtension(std::string_view path, std::string_view extension)
{
    // The extension is always the path's tail, so its length is what to cut; for "a." that is the
    // lone dot.
    path.remove_suffix(ExtensionOf(path).size());
    return Concat(path, extension.empty() || extension.starts_with('.') ? "" : ".", extension);
}

std::string GetFullPath(std::string_view path)
{
    // An absolute path replaces the current folder in this join.
    return (std::filesystem::current_path() / path).lexically_normal();
}

std::string GetRelativePath(std::string_view folder, std::string_view path)
{
    return std::filesystem::path(GetFullPath(path)).lexically_relative(GetFullPath(folder));
}

} // namespace base::Path

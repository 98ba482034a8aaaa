#pragma once

#include <string>
#include <string_view>

/// Operations on paths as text, with "/" between their parts.
namespace base::Path {

/// Joins with one "/". An absolute second part replaces the first: use CombineInside() for names from outside.
std::string Combine(std::string_view first, std::string_view second);

template <class... More>
std::string Combine(std::string_view first, std::string_view second, std::string_view third, const More&... more)
{
    return Combine(Combine(first, second), third, more...);
}

/// Whether a path is not empty, not absolute, and has no ".." part, backslash or NUL.
bool IsSafeRelative(std::string_view path);
/// Combine() for a name that a server or a file gave. Throws IoError unless it stays inside the folder.
std::string CombineInside(std::string_view folder, std::string_view relative);

bool IsAbsolute(std::string_view path);
/// "a/b.c.d" has the directory "a", the file name "b.c.d", the extension ".d", and is "b.c" without it.
std::string GetDirectoryName(std::string_view path);
std::string GetFileName(std::string_view path);
std::string GetExtension(std::string_view path);
std::string GetFileNameWithoutExtension(std::string_view path);
/// The extension may come with or without its dot; an empty one removes the old.
std::string ChangeExtension(std::string_view path, std::string_view extension);

/// Absolute, and without "." and ".." parts.
std::string GetFullPath(std::string_view path);
std::string GetRelativePath(std::string_view folder, std::string_view path);

} // namespace base::Path

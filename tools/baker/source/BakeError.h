#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace baker {

/// A line of a source file.
struct Location
{
    std::shared_ptr<const std::string> File;
    int Line = 0;

    std::string FileName() const { return File ? *File : std::string(); }
    std::string ToString() const { return FileName() + ":" + std::to_string(Line); }
};

/// A mistake in the content. Its message starts with file and line.
class BakeError : public std::runtime_error
{
public:
    BakeError(const Location& where, const std::string& message)
        : std::runtime_error(where.ToString() + ": " + message), Where(where)
    {}

    Location Where;
};

} // namespace baker

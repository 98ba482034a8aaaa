#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {

/// Turns the logging facade on and keeps its records, which are not errors of the engine's log, for as long as it
/// lives.
class LogCapture
{
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    /// How many records contain the text, in the form "[LEVEL] [group] [file] [member] text".
    int Count(std::string_view text) const;
    /// The records that contain the text, each with its line break.
    std::vector<std::string> Lines(std::string_view text) const;
    /// Writes every record so far to a file, to tell what led up to a failure.
    void Save(const std::string& path) const;

private:
    class Appender;

    std::shared_ptr<Appender> m_Appender;
};

} // namespace test

#pragma once

#include "sandbox/Fwd.h"

#include <optional>
#include <string>

namespace sandbox {

/// A file of the data folder that holds one text, rewritten whole and safe against a crash whenever the text changes.
/// A write that fails, as on a full disk, is logged once and kept, and `Retry` and the next write try it again until
/// it succeeds. Not for several threads at once.
class SavedFile
{
public:
    /// `written` is what the file holds already.
    explicit SavedFile(std::string path, std::string written = "");

    const std::string& Path() const { return m_Path; }
    /// Whether the file holds the text now.
    bool Write(std::string text);
    /// Whether the file holds the last text that it was given.
    bool Retry();
    bool IsPending() const { return m_Pending.has_value(); }

private:
    std::string m_Path;
    std::string m_Written;
    std::optional<std::string> m_Pending;
    bool m_HasFailed = false;
};

} // namespace sandbox

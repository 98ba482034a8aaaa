#pragma once

#include <string>
#include <string_view>

namespace base {

/// A new, private folder in the system's temporary folder that is deleted with all that is in it when this object ends.
/// A process that SIGINT or SIGTERM stops, where it had no other handler for them, deletes every such folder that it
/// still has before it ends; one that ends without a word (SIGKILL, a crash) leaves them, and the next program to make
/// a temporary folder in the same place deletes them, as they belong to a process that no longer runs
/// (`Directory::CreateTemporary`).
class TemporaryFolder
{
public:
    /// The folder's name begins with `prefix`, which must begin with "q7-".
    explicit TemporaryFolder(std::string_view prefix = "q7-");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Root() const { return m_Root; }
    /// The path of something inside the folder.
    std::string operator/(std::string_view relative) const;

private:
    std::string m_Root;
};

} // namespace base

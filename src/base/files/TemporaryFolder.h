#pragma once

#include <string>
#include <string_view>

namespace base {

/// A new, private folder that is deleted with all that is in it when this object ends.
class TemporaryFolder
{
public:
    TemporaryFolder();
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

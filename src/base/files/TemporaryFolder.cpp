#include "base/files/TemporaryFolder.h"

#include "base/files/Directory.h"
#include "base/files/Path.h"

#include <filesystem>

namespace base {

TemporaryFolder::TemporaryFolder() : m_Root(Directory::CreateTemporary("q7-")) {}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
}

std::string TemporaryFolder::operator/(std::string_view relative) const
{
    return Path::Combine(m_Root, relative);
}

} // namespace base

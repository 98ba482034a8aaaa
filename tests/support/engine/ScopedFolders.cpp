/*
 * Swaps the engine's three folders for ones under a temporary root and puts the former ones back
 * at the end.
 */
#include "support/engine/ScopedFolders.h"

#include "base/files/Directory.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"

namespace test {

ScopedFolders::ScopedFolders(const std::string& readOnly)
    : m_Before{engine::Folders::ReadOnly(), engine::Folders::Persistent(), engine::Folders::Temporary()}
{
    base::Directory::Create(m_Root / "content");
    engine::Folders::Set({readOnly.empty() ? m_Root / "content" : readOnly, m_Root / "data", m_Root / "cache"});
}

ScopedFolders::~ScopedFolders()
{
    // Saving any later would bring the deleted folder back.
    engine::Preferences::Save();
    // Runs before the members are destroyed, so the engine has left the temporary root by the time
    // that is deleted.
    engine::Folders::Set(std::move(m_Before));
}

} // namespace test

#pragma once

#include "base/files/TemporaryFolder.h"
#include "engine/platform/Folders.h"

namespace test {

/// Gives the engine new, empty folders for as long as it lives: a fresh installation of the game. The folders before it
/// are the engine's again after it.
class ScopedFolders
{
public:
    /// Without a path the read-only folder is new and empty too.
    explicit ScopedFolders(const std::string& readOnly = "");
    ~ScopedFolders();

private:
    engine::FolderPaths m_Before;
    base::TemporaryFolder m_Root;
};

} // namespace test

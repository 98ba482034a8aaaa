#pragma once

#include "base/files/TemporaryFolder.h"

namespace test {

/// Gives the engine new, empty folders for as long as it lives: a fresh installation of the game.
class ScopedFolders
{
public:
    /// Without a path the read-only folder is new and empty too.
    explicit ScopedFolders(const std::string& readOnly = "");
    ~ScopedFolders();

private:
    base::TemporaryFolder m_Root;
};

} // namespace test

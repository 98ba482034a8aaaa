#pragma once

#include <string>

namespace test {

/// A folder that this thread, and the threads that it starts meanwhile, may read but not write, for as long as this
/// lives: a read-only profile. Root writes through a folder's rights, so the thread gives up that power meanwhile; the
/// threads that were running before keep it, as a server of the same process that writes its own files.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string m_Folder;
    unsigned m_Mode;
};

} // namespace test

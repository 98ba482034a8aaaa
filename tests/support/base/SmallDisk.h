#pragma once

#include <cstddef>
#include <string>

namespace test {

/// A file system of its own laid over a folder, as small as asked and empty, which can be made read-only: the full or
/// read-only disk of a phone. What the folder held is hidden until the disk goes. It takes the right to mount, which
/// root in most containers has; `IsPossible` tells a test whether to skip.
///
///     if (!test::SmallDisk::IsPossible()) GTEST_SKIP() << test::SmallDisk::kNoRight;
///     test::SmallDisk disk(folder, 64 * 1024);
///     disk.SetReadOnly(true);
class SmallDisk
{
public:
    static constexpr const char* kNoRight = "this process may not mount a file system";

    /// With `files`, it holds no more files and folders than that, its root among them.
    SmallDisk(std::string folder, size_t bytes, size_t files = 0);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    static bool IsPossible();
    void SetReadOnly(bool readOnly);

private:
    std::string m_Folder;
    size_t m_Bytes;
    size_t m_Files;
};

} // namespace test

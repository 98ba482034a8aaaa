#pragma once

#include <cstddef>

namespace test {

/// A disk with no room left, for the whole process and for as long as this lives: every write that would make a file
/// longer than `bytes` fails ("File too large"), as a full disk fails it. It is the limit of a file's size, which takes
/// no right to mount and holds for root as well; reading, and writing to a pipe, go on as before.
///
///     test::FullDisk disk;
///     EXPECT_THROW(base::File::WriteText(path, "x"), base::IoError);
class FullDisk
{
public:
    explicit FullDisk(size_t bytes = 0);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    size_t m_Before;
};

} // namespace test

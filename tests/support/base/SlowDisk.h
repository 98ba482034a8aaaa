#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace test {

/// A disk that a busy machine makes slow, for as long as this lives: each sync of a file or a folder to the disk that
/// `holds` picks by its path takes `each` longer, on whichever thread it runs, as a sync took seconds on a machine
/// whose memory was full and whose disk other work kept busy. One at a time.
class SlowDisk
{
public:
    SlowDisk(std::chrono::steady_clock::duration each, std::function<bool(std::string_view path)> holds);
    ~SlowDisk();
    SlowDisk(const SlowDisk&) = delete;
    SlowDisk& operator=(const SlowDisk&) = delete;
};

} // namespace test

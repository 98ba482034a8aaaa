/*
 * Sets a sync hook that sleeps on the syncing thread for the picked paths, and sets an empty one
 * at the end.
 */
#include "support/base/SlowDisk.h"

#include "base/files/FileStream.h"

#include <thread>

namespace test {

SlowDisk::SlowDisk(std::chrono::steady_clock::duration each, std::function<bool(std::string_view path)> holds)
{
    base::FileStream::SetSyncHook([each, holds = std::move(holds)](std::string_view path) {
        if (holds(path)) {
            std::this_thread::sleep_for(each);
        }
    });
}

SlowDisk::~SlowDisk()
{
    base::FileStream::SetSyncHook({});
}

} // namespace test

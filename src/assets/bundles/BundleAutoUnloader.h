#pragma once

#include "assets/Fwd.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace QEL::AssetSystem {

/// The thread that looks for idle bundles at a fixed period and hands their names to the main thread. It makes no new
/// pass while the main thread still owes the last one.
class BundleAutoUnloader : public Object
{
public:
    using Names = std::vector<std::string>;

    /// `findIdle` runs on the thread, `unloadIfIdle` on the main thread.
    BundleAutoUnloader(std::chrono::milliseconds period, std::function<Names()> findIdle,
                       std::function<void(const std::string&)> unloadIfIdle);

    /// Joins the thread. A hand-over that is still on its way is dropped.
    void Stop();

private:
    void AutoUnloadBundleOnThread(const std::stop_token& stop, std::chrono::milliseconds period);
    void RunPass();
    void UnloadBundlesOnMainThread(const Names& names);

    const std::function<Names()> m_FindIdle;
    const std::function<void(const std::string&)> m_UnloadIfIdle;
    const Ref<const Object> m_Self{this};
    std::atomic<size_t> m_HandedOver = 0;
    std::jthread m_Thread;
};

} // namespace QEL::AssetSystem

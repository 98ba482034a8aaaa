/*
 * Runs a background thread that asks for idle bundles once per period and posts their names to the
 * main thread, which does the unloading. The two sides share m_HandedOver: the thread sets it when
 * it hands over a list, and the main thread clears it when the list is done.
 */
#include "assets/bundles/BundleAutoUnloader.h"

#include "assets/AssetLog.h"
#include "base/log/Log.h"
#include "engine/tasks/MainThread.h"

#include <condition_variable>
#include <mutex>

namespace QEL::AssetSystem {
namespace {

/// False when the sleep was cut short by a stop.
bool Sleep(std::chrono::milliseconds period, const std::stop_token& stop)
{
    std::mutex mutex;
    std::unique_lock lock(mutex);
    // The predicate is always false, so a spurious wake-up does not end the wait; only the period
    // or a stop does. The mutex guards no data and is there because the wait needs a lock.
    std::condition_variable_any().wait_for(lock, stop, period, [] { return false; });
    return !stop.stop_requested();
}

} // namespace

BundleAutoUnloader::BundleAutoUnloader(std::chrono::milliseconds period, std::function<Names()> findIdle,
                                       std::function<void(const std::string&)> unloadIfIdle)
    : m_FindIdle(std::move(findIdle)),
      m_UnloadIfIdle(std::move(unloadIfIdle)),
      m_Thread([this, period](const std::stop_token& stop) { AutoUnloadBundleOnThread(stop, period); })
{}

void BundleAutoUnloader::Stop()
{
    // Assigning an empty jthread requests the stop and joins, so a running pass ends first.
    // Calling this from the thread itself would make it wait for itself.
    m_Thread = {};
    MarkDestroyed();
}

void BundleAutoUnloader::AutoUnloadBundleOnThread(const std::stop_token& stop, std::chrono::milliseconds period)
{
    AssetLog().Log("run auto unload task, timer: {0}", period.count());
    while (Sleep(period, stop)) {
        try {
            RunPass();
        } catch (...) {
            D::Exception();
        }
    }
}

void BundleAutoUnloader::RunPass()
{
    if (const size_t pending = m_HandedOver; pending > 0) {
        AssetLog().Warning("wait main thead unload complete, count: {0}", pending);
        return;
    }
    Names idle = m_FindIdle();
    AssetLog().Log("wait unload count: {0}", idle.size());
    if (!idle.empty()) {
        // Set before the post: the main thread could otherwise finish and write its zero first,
        // and the late count would block all further passes.
        m_HandedOver = idle.size();
        MainThread::Post({m_Self, [this, idle = std::move(idle)] { UnloadBundlesOnMainThread(idle); }});
    }
}

void BundleAutoUnloader::UnloadBundlesOnMainThread(const Names& names)
{
    AssetLog().Log("main thead unload start: {0}", names.size());
    for (const std::string& name : names) {
        Guarded([&] { m_UnloadIfIdle(name); });
    }
    m_HandedOver = 0;
    AssetLog().Log("main thead unload completed: {0}", 0);
}

} // namespace QEL::AssetSystem

/*
 * Hands out group loggers and writes errors and exceptions with the place they came from. `G`
 * gives an empty logger while logging is stopped and for muted groups; `WriteError` and
 * `Exception` check neither here. The start switch is atomic and read without the lock, while the
 * muted groups are read and changed under the mutex.
 */
#include "core/log/D.h"

#include "base/log/Log.h"
#include "base/object/Cancelled.h"
#include "core/log/LogRecord.h"

#include <mutex>
#include <set>

namespace QEL {
namespace {

struct Switches
{
    std::atomic<bool> IsStarted = false;
    std::mutex Mutex;
    std::set<std::string, std::less<>> MutedGroups;
};

// Never destroyed, so that threads may log while the process exits.
Switches& State()
{
    static auto* const switches = new Switches;
    return *switches;
}

bool IsCancellation(const std::exception_ptr& error)
{
    // Throwing it again is how the type inside an exception pointer is learned. The pointer must
    // not be null, which the caller tests first.
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

Logger D::G(std::string_view group)
{
    if (!IsStarted()) {
        return {};
    }
    const std::scoped_lock lock(State().Mutex);
    return State().MutedGroups.contains(group) ? Logger() : Logger(group);
}

void D::Start()
{
    State().IsStarted = true;
}

void D::Stop()
{
    State().IsStarted = false;
}

bool D::IsStarted()
{
    return State().IsStarted;
}

void D::SetMuted(std::string_view group, bool muted)
{
    const std::scoped_lock lock(State().Mutex);
    if (muted) {
        State().MutedGroups.emplace(group);
    } else {
        // The set compares string views directly in `contains`, but this `erase` is given the key
        // as a string.
        State().MutedGroups.erase(std::string(group));
    }
}

void D::WriteError(std::string_view text, std::source_location site)
{
    LogError(Format("{0} {1}", DescribeSite(site), text), site);
}

void D::Exception(std::string_view description, std::exception_ptr error, std::source_location site)
{
    if (error && IsCancellation(error)) {
        return;
    }
    // An exception carries no stack of its own; the place that caught it is the nearest thing.
    WriteLog(LogLevel::Exception,
             Format("{0} desc: {1}, msg: {2}, stack: {3}:{4}", DescribeSite(site), description,
                    error ? DescribeException(error) : "", site.file_name(), site.line()),
             site);
}

} // namespace QEL

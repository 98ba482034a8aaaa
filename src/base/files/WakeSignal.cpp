/*
 * Wakes a poller through an eventfd counter: raises add up until one read takes them all.
 */
#include "base/files/WakeSignal.h"

#include <sys/eventfd.h>

#include <cerrno>
#include <system_error>

namespace base {

WakeSignal::WakeSignal() : m_Event(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (!m_Event) {
        throw std::system_error(errno, std::generic_category(), "cannot make a wake signal");
    }
}

void WakeSignal::Raise() const
{
    eventfd_write(Get(), 1);
}

void WakeSignal::Clear() const
{
    // The count is not needed; with nothing raised, the non-blocking read returns at once.
    eventfd_t count = 0;
    eventfd_read(Get(), &count);
}

} // namespace base

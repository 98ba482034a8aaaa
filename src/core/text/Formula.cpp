/*
 * Picks a send time's text by comparing it with the start of the device's current day and year,
 * and builds a union's bracketed name only when both of its parts are given.
 */
#include "core/text/Formula.h"

#include "base/time/Clock.h"
#include "core/log/D.h"

namespace QEL::Formula {

std::string CalculateSendTime(int64_t ticks)
{
    const DateTime sent = DateTime::FromTicks(ticks);
    const DateTime today = Clock::Now().Date();
    if (sent > today) {
        return sent.ToString("HH:mm");
    }
    return sent.ToString(sent > DateTime(today.Year(), 1, 1) ? "MM/dd HH:mm" : "yyyy/MM/dd HH:mm");
}

std::string GetUnionFullName(std::string_view shortName, std::string_view name)
{
    const bool isComplete = !shortName.empty() && !name.empty();
    D::I().Assert(isComplete);
    return isComplete ? Format("[{0}]{1}", shortName, name) : "";
}

} // namespace QEL::Formula

#include "game/hud/UIHudScheduleContainer.h"

#include "base/text/Format.h"
#include "game/weather/DayNightModule.h"
#include "ui/widgets/text/QELText.h"

#include <cmath>

namespace Q7::ScriptGame {

using Weather::DayNightModule;

void UIHudScheduleContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    m_Minutes = static_cast<int>(std::floor(DayNightModule::I().Minutes));
    // TODO(feature): the schedule's icon follows the workers' schedule state, and a tap opens the schedule window,
    // once the workers exist.
}

void UIHudScheduleContainer::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    UpdateGameTime();
}

void UIHudScheduleContainer::UpdateGameTime()
{
    const DayNightModule& clock = DayNightModule::I();
    const int minutes = static_cast<int>(std::floor(clock.Minutes));
    if (minutes == m_Minutes || !V) {
        return;
    }
    m_Minutes = minutes;
    V->CurTime->SetText(Format("{0:00}:{1:00}", static_cast<int>(std::floor(clock.DayHour)), m_Minutes));
}

} // namespace Q7::ScriptGame

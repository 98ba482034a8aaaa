/*
 * Shows the time of day and the icon of the current schedule state in the HUD. The two arrive by
 * different paths: UpdateGameTime reads the day-night clock and redraws when its whole minute
 * differs from the one kept in m_Minutes, while the icon changes only when a schedule event comes
 * in. A tap on the bar opens the worker schedule window.
 */
#include "game/hud/UIHudScheduleContainer.h"

#include "base/text/Format.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/weather/DayNightModule.h"
#include "game/workers/ui/UIWorkerSchedule.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <cmath>

namespace Q7::ScriptGame {

using Weather::DayNightModule;

void UIHudScheduleContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    m_Minutes = static_cast<int>(std::floor(DayNightModule::I().Minutes));
    V->OnScheduleBarClick = {this, [] { UI::WndMgr::Show<UIWorkerSchedule>(); }};
}

void UIHudScheduleContainer::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent(this, &UIHudScheduleContainer::OnScheduleStateChange);
}

void UIHudScheduleContainer::OnScheduleStateChange(const City::Event::TEventCityScheduleStateChange& event)
{
    const Ptr<XCfg::WorkerSchedule> row = ConfigUtil::GetWorkerScheduleRowOfState(event.ScheduleState);
    if (row && V) {
        ResourceMgr::LoadImage(V->ScheduleIcon, ToDisplayKeyAssetPath(row->DisplayKey, DisplayKeyType::Image), false);
    }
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
    // The minute is kept only after the view check, so a call without a view does not use the
    // minute up.
    m_Minutes = minutes;
    // Both parts are rounded down and padded to two digits: hour 7.09 with minute 5.4 reads 07:05.
    V->CurTime->SetText(Format("{0:00}:{1:00}", static_cast<int>(std::floor(clock.DayHour)), m_Minutes));
}

} // namespace Q7::ScriptGame

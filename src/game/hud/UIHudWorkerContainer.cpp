/*
 * Draws the worker count against the room for it, three status counters and a short notice when
 * the schedule changes. OnRefresh and the events lead to the same redraw methods, which read the
 * totals from the managers instead of adding up changes, so a repeated event does no harm. The
 * static getters supply these totals, and UIWorkerStatusTips reads them too. The notice runs on
 * m_timer, which is stopped before each restart and on destruction.
 */
#include "game/hud/UIHudWorkerContainer.h"

#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "config/tables/constants.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Node.h"
#include "game/city/building/LRationCenter.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/hud/UIWorkerStatusTips.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/CityCanteenMgr.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/ui/UIWorkerGlobalAllot.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {

namespace Event = City::Event;

// The hall is looked up on each call, so no pointer is kept that could outlast the building. The
// empty result lets a caller tell a city without a hall from one with no workers.
std::optional<std::pair<std::int32_t, std::int64_t>> UIHudWorkerContainer::WorkerCountAndCapacity()
{
    const Ptr<City::LRationCenter> hall =
        City::CityEntityMgr::I().OneLCityBuilding<City::LRationCenter>(XCfg::BuildingIDType::CityHall);
    if (!hall) {
        return std::nullopt;
    }
    return std::pair(Worker::WorkerMgr::I().GetAllWorkerNum(), hall->WorkerMaxNum());
}

std::int32_t UIHudWorkerContainer::HungryWorkers()
{
    return CityCanteenMgr::I().HungryCount();
}

std::int32_t UIHudWorkerContainer::SickWorkers()
{
    return Worker::WorkerMgr::I().GetSickWorkerNum();
}

std::int32_t UIHudWorkerContainer::HomelessWorkers()
{
    return Worker::WorkerMgr::I().GetHomelessWorkerNum();
}

// The three status icons share one handler because the tips window lists all three conditions
// together. The schedule notice starts hidden, and OpenSchedulerTips is what shows it.
void UIHudWorkerContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnWorkerNodeClick = {this, [] { UI::WndMgr::Show<UIWorkerGlobalAllot>(); }};
    V->OnHungryStatusClick = {this, &UIHudWorkerContainer::OnWorkerStatusClick};
    V->OnSickStatusClick = {this, &UIHudWorkerContainer::OnWorkerStatusClick};
    V->OnHomelessStatusClick = {this, &UIHudWorkerContainer::OnWorkerStatusClick};
    V->GoSchedulerSwitch->SetActive(false);
}

void UIHudWorkerContainer::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    SetWorkerCount();
    UpdateSickWorkerCount();
    UpdateHomelessWorkerCount();
    UpdateHungryWorkerCount();
}

// Shared by the worker, building and entity events, which can change the head count, the room or
// the number of homeless. The sick and hungry totals have events of their own.
void UIHudWorkerContainer::RefreshWorkers()
{
    SetWorkerCount();
    UpdateHomelessWorkerCount();
}

void UIHudWorkerContainer::OnRegisterEvents()
{
    EventMgr& events = EventMgr::I();
    events.RegisterEvent<Event::TEventLCityWorkerCreate>(this, &UIHudWorkerContainer::RefreshWorkers);
    events.RegisterEvent<Event::TEventLCityWorkerUpdate>(this, &UIHudWorkerContainer::RefreshWorkers);
    events.RegisterEvent<Event::TEventLCityEntityDelete>(this, &UIHudWorkerContainer::RefreshWorkers);
    events.RegisterEvent<Event::TEventLCityBuildingCreate>(this, &UIHudWorkerContainer::RefreshWorkers);
    events.RegisterEvent<Event::TEventLCityBuildingUpdate>(this, &UIHudWorkerContainer::RefreshWorkers);
    events.RegisterEvent<TEventCanteenHungryCntChange>(this, &UIHudWorkerContainer::UpdateHungryWorkerCount);
    events.RegisterEvent<Worker::TEventWorkerHealthTotalChange>(this, &UIHudWorkerContainer::UpdateSickWorkerCount);
    events.RegisterEvent(
        this, [this](const Event::TEventCityScheduleStateChange& event) { OpenSchedulerTips(event.ScheduleState); });
}

// The countdown's callback and the click handlers refer to this panel, so they are dropped here
// along with the event registrations.
void UIHudWorkerContainer::OnDestroyed()
{
    EventMgr::I().UnregisterEvent(this);
    m_timer.Stop();
    if (V) {
        V->OnWorkerNodeClick = {};
        V->OnHungryStatusClick = {};
        V->OnSickStatusClick = {};
        V->OnHomelessStatusClick = {};
    }
}

void UIHudWorkerContainer::SetWorkerCount()
{
    // Without a hall the text is left alone and keeps the last count drawn. With 12 workers and
    // room for 20 it reads 12/20.
    if (const auto counts = WorkerCountAndCapacity(); counts && V) {
        V->WorkerCount->SetText(Format("{0}/{1}", counts->first, counts->second));
    }
}

namespace {

// The text is written even at zero, so a hidden counter holds 0 and not an old number.
void ShowCounter(const Ref<Node>& counter, const Ref<QELText>& text, std::int32_t count)
{
    counter->SetActive(count > 0);
    text->SetText(Format("{0}", count));
}

} // namespace

void UIHudWorkerContainer::UpdateSickWorkerCount()
{
    if (V) {
        ShowCounter(V->SickNode, V->SickCount, SickWorkers());
    }
}

void UIHudWorkerContainer::UpdateHomelessWorkerCount()
{
    if (V) {
        ShowCounter(V->HomelessNode, V->HomelessCount, HomelessWorkers());
    }
}

void UIHudWorkerContainer::UpdateHungryWorkerCount()
{
    if (V) {
        ShowCounter(V->HungryNode, V->HungryCount, HungryWorkers());
    }
}

void UIHudWorkerContainer::OnWorkerStatusClick()
{
    if (!UI::WndMgr::Get<UIWorkerStatusTips>()) {
        UI::WndMgr::Show<UIWorkerStatusTips>();
    }
}

// Shows the tip of the new schedule state and hides it again after the configured time. A state
// without a config row changes nothing, and a notice already on screen runs on.
void UIHudWorkerContainer::OpenSchedulerTips(int schedulerState)
{
    const Ptr<XCfg::WorkerSchedule> row = ConfigUtil::GetWorkerScheduleRowOfState(schedulerState);
    if (!row || !V) {
        return;
    }
    V->SchedulerSwitchTxt->SetText(I18nUtils::ToLocalization(row->Tips, row));
    V->GoSchedulerSwitch->SetActive(true);
    // A second change while a notice is up gets its full time: the old countdown, left running,
    // would hide the new text early.
    m_timer.Stop();
    // The configured time is in milliseconds. The cast comes before the division to keep
    // fractions: 2500 gives 2.5 seconds, where whole-number division would give 2.
    const double seconds = static_cast<double>(XCfg::ConstCity::I().WorkerScheduleTipShowTime()) / 1000;
    m_timer = TimerManager::CountDown(seconds, {this, [this] {
                                                    // The view is checked again because this runs later,
                                                    // when it may be gone.
                                                    if (V) {
                                                        V->GoSchedulerSwitch->SetActive(false);
                                                    }
                                                }});
}

} // namespace Q7::ScriptGame

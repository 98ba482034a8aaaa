/*
 * Queues a pop-up for each server report worth showing and opens them one by one from the frame
 * update. An entry stays in m_Poppers while its window is up; m_CurrentPopper is a copy of it and
 * m_Pause holds back the next one. Hiding that window, or finding that it failed to open, only
 * lifts the pause. The next Update that passes the scene, city and HUD checks removes the entry
 * and picks another.
 */
#include "game/workers/ui/AutoUIPopMgr.h"

#include "base/text/Format.h"
#include "config/tables/constants.h"
#include "core/app/MapDef.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/scene/GameSceneMgr.h"
#include "game/hud/HudMgr.h"
#include "game/hud/UIHud.h"
#include "game/kit/utils/LRandom.h"
#include "game/workers/ui/UIWorkerOfflineReport.h"
#include "game/workers/ui/UIWorkerSatisfyReport.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "ui/window/WndEvents.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <limits>

namespace Q7::ScriptGame {

Ptr<UIWnd> UIPopper::Pop() const
{
    return UI::WndMgr::Show(UIName, UIType, Data);
}

const std::vector<UI::WndClass>& AutoUIPopMgr::UIPopOrder()
{
    static const std::vector<UI::WndClass> order{UI::WndClass::Of<UIWorkerSatisfyReport>(),
                                                 UI::WndClass::Of<UIWorkerOfflineReport>()};
    return order;
}

void AutoUIPopMgr::Init()
{
    MessageMgr::RegisterMsg(this, &AutoUIPopMgr::OnDailyReport);
    MessageMgr::RegisterMsg(this, &AutoUIPopMgr::OnOfflineReport);
    EventMgr::I().RegisterEvent(this, &AutoUIPopMgr::OnWindowHide);
}

void AutoUIPopMgr::DeInit()
{
    MessageMgr::UnregisterMsg(this);
    EventMgr::I().UnregisterEvent(this);
    // Back to the starting state, so that after a new Init nothing opens until a scene has loaded
    // again.
    m_SceneLoaded = false;
    m_Pause = false;
    m_HasCurrent = false;
    m_CurrentPopper = {};
    m_Poppers.clear();
}

void AutoUIPopMgr::OnSceneLoaded(const std::string& /*sceneName*/)
{
    m_SceneLoaded = true;
}

void AutoUIPopMgr::Append(const UI::WndClass& type, Ptr<UIData> data)
{
    // The random part keeps two reports of the same kind apart, since the hide event and
    // RemoveCurrent both match by this name.
    m_Poppers.push_back({Format("{0}-{1}", type.Name, LRandom::GetRandomL()), type, std::move(data)});
}

void AutoUIPopMgr::OnDailyReport(const Ptr<cspb::WorkerDailyLastReportNtf>& ntf)
{
    const Ptr<UIWorkerSatisfyReportData> data = New<UIWorkerSatisfyReportData>();
    data->Report = ntf;
    Append(UI::WndClass::Of<UIWorkerSatisfyReport>(), data);
}

void AutoUIPopMgr::OnOfflineReport(const Ptr<cspb::WorkerOfflineSettleNtf>& ntf)
{
    // A shorter absence opens no report; one of exactly the minimum does.
    if (ntf->settleTime < XCfg::ConstCity::I().OfflineMinTime()) {
        return;
    }
    const Ptr<UIWorkerOfflineReportData> data = New<UIWorkerOfflineReportData>();
    data->OfflineData = ntf;
    Append(UI::WndClass::Of<UIWorkerOfflineReport>(), data);
}

void AutoUIPopMgr::OnWindowHide(const UI::TEventOnWindowHide& event)
{
    // Other windows hide too, so only the name of the current pop-up lifts the pause.
    if (m_Pause && m_HasCurrent && event.UIName == m_CurrentPopper.UIName) {
        m_Pause = false;
    }
}

bool AutoUIPopMgr::CityInFront()
{
    // The mini-games, the exploration sea and the world map are scenes of their own over the city, and the card
    // battle is a window that fills the screen: a report waits until the player is back in the city.
    const QEL::GameSceneMgr& scenes = QEL::GameSceneMgr::I();
    if (scenes.IsLoading() || !scenes.AdditiveScene().empty() ||
        scenes.CurrentScene() == QEL::MapDef::WORLD_MAP_SCENE) {
        return false;
    }
    // Null and inactive entries do not count, and an empty list means that nothing covers the
    // city.
    return std::ranges::none_of(UI::WndMgr::CurUIList(), [](const Ptr<UIWnd>& window) {
        return window && window->IsActive() && window->GetWndType() == UI::WndType::FullScreen;
    });
}

bool AutoUIPopMgr::CurrentFailed() const
{
    // A window that ended its load without showing will never be hidden.
    const Ptr<UIWnd> window = UI::WndMgr::Get(m_CurrentPopper.UIName);
    // A window that is still loading has not failed, however long it takes.
    return !window || (!window->IsLoading() && !window->IsActive());
}

void AutoUIPopMgr::RemoveCurrent()
{
    // Searches from the back. A reverse iterator's base lies one past its element, so the step by
    // one gives the element itself: for a match at index 1 of 3, base() is index 2 and the next
    // one's base() is index 1.
    const auto found = std::find_if(m_Poppers.rbegin(), m_Poppers.rend(),
                                    [this](const UIPopper& popper) { return popper.UIName == m_CurrentPopper.UIName; });
    if (found != m_Poppers.rend()) {
        m_Poppers.erase(std::next(found).base());
    }
    m_HasCurrent = false;
    m_CurrentPopper = {};
}

void AutoUIPopMgr::Update(float /*dt*/)
{
    // Comes before the checks below, so that a window that never showed cannot hold the queue for
    // good.
    if (m_Pause && m_HasCurrent && CurrentFailed()) {
        D::I().Warning("[AutoUIPopMgr] {0} did not open and is dropped", m_CurrentPopper.UIName);
        m_Pause = false;
    }
    if (m_Poppers.empty() || !m_SceneLoaded || m_Pause || !CityInFront()) {
        return;
    }
    const Ptr<UIHud>& hud = HudMgr::I().Hud();
    if (!hud || !hud->IsLoaded()) {
        return;
    }
    // The finished entry has to go before the choice, or it could be picked and opened again.
    if (m_HasCurrent) {
        RemoveCurrent();
    }
    const std::vector<UI::WndClass>& order = UIPopOrder();
    int best = std::numeric_limits<int>::max();
    const UIPopper* next = nullptr;
    // The lowest rank wins, and the strict comparison keeps the earliest of equals: with an
    // offline report followed by two satisfaction reports the ranks are 1, 0, 0 and the second
    // entry opens. A kind outside the order gets the maximum, which is never below best, so it
    // stays queued.
    for (const UIPopper& popper : m_Poppers) {
        const auto rank =
            std::ranges::find_if(order, [&](const UI::WndClass& type) { return type.Name == popper.UIType.Name; });
        const int value =
            rank == order.end() ? std::numeric_limits<int>::max() : static_cast<int>(rank - order.begin());
        if (value < best) {
            best = value;
            next = &popper;
        }
    }
    if (!next) {
        return;
    }
    // Copied, because next points into m_Poppers and an Append while the window opens could move
    // the entries.
    m_CurrentPopper = *next;
    m_HasCurrent = true;
    // Set before Pop, so that a hide raised during the opening can still lift it.
    m_Pause = true;
    Ptr<UIWnd> window;
    // An exception leaves window null, so it is handled like a window that was refused.
    try {
        window = m_CurrentPopper.Pop();
    } catch (const std::exception& error) {
        D::Error("[AutoUIPopMgr] {0} failed to open: {1}", m_CurrentPopper.UIName, error.what());
    }
    if (!window) {
        // The next frame drops it and goes on.
        m_Pause = false;
    }
}

} // namespace Q7::ScriptGame

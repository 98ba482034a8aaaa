/*
 * Runs the exploration screen's countdown, city arrow and storm alert. The framework's callbacks
 * drive it: OnLoad prepares what lasts as long as the window, OnRefresh restarts the countdown at
 * each showing, and Update counts down and looks for the city until an arrow exists. OnHidden ends
 * the arrow, so the next showing searches afresh.
 */
#include "game/exploration/UIExplorationHud.h"

#include "config/tables/city.h"
#include "config/tables/constants.h"
#include "core/localization/LocalizationMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "core/time/TimeUtil.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/exploration/ExplorateEquipCont.h"
#include "game/exploration/ExplorateTeamCont.h"
#include "game/exploration/ExplorationPackageCont.h"
#include "game/hud/UIHudQuestContainer.h"
#include "game/hud/UIHudStormComingContainer.h"
#include "game/hud/locator/UILocator.h"
#include "game/storm/CycloneCtrl.h"

namespace Q7::ScriptGame::Exploration {

UIExplorationHud::UIExplorationHud()
{
    RegisterContainer<ExplorateEquipCont>("windowRoot/Body");
    RegisterContainer<ExplorateTeamCont>("windowRoot/Body");
    RegisterContainer<UIHudQuestContainer>("windowRoot/Body/QuestNode");
    RegisterContainer<ExplorationPackageCont>("windowRoot/Body");
}

void UIExplorationHud::OnLoad()
{
    // In other scenes m_StormComing stays null, and the methods that use it then do nothing.
    if (GameSceneMgr::I().CurrentScene() == "Q7_City_01") {
        m_StormComing = CreatContainer<UIHudStormComingContainer>("windowRoot/Body/AlertNode", true);
        if (m_StormComing) {
            // A storm may already be running when the window loads, so the alert starts from the
            // controller's state.
            m_StormComing->SetEnable(Cyclone::CycloneCtrl::I().IsActive());
        }
    }
    UpdateEnable = true;
}

void UIExplorationHud::OnRefresh()
{
    // The view is bound afresh on every showing: a hidden HUD waits in the cache with its view.
    V->OnReturnBtnClick = {this, &UIExplorationHud::OnBtnBackClick};
    m_nextRefreshTime = static_cast<float>(GetNextRefreshTime());
    // A step of 0 fills in the text at once without using up any time.
    ShowTickTime(0);
}

void UIExplorationHud::OnHidden()
{
    if (m_CityLocator) {
        UILocator::EndLocator(m_CityLocator);
    }
    m_CityLocator = nullptr;
}

void UIExplorationHud::OnDestroyed()
{
    m_nextRefreshTime = 0;
}

void UIExplorationHud::Update(float deltaTime)
{
    FindAllocator();
    ShowTickTime(deltaTime);
    if (m_StormComing && m_StormComing->IsActive()) {
        m_StormComing->Update();
    }
}

void UIExplorationHud::FindAllocator()
{
    // The city node may not be there yet, so the search repeats each frame until StartLocator has
    // given an arrow.
    if (m_CityLocator) {
        return;
    }
    const Ref<Node> city = engine::SceneManager::FindActive(CityObjectName);
    XCfg::Cursor::Container& cursors = XCfg::Cursor::I();
    if (city && cursors.Contains(kCityCursorId)) {
        m_CityLocator = UILocator::StartLocator(city, cursors.Get(kCityCursorId)->Displaykey);
    }
}

void UIExplorationHud::ShowTickTime(float deltaTime)
{
    if (V && V->RefreshTime) {
        V->RefreshTime->SetText(QEL::LocalizationMgr::Get("LC_EXPLORE_refresh_time_desc") + ":" +
                                QEL::TimeUtil::FormatTimeHms(static_cast<int64_t>(m_nextRefreshTime)));
    }
    m_nextRefreshTime -= deltaTime;
    // The text is set before the step, so a new countdown shows from the next call on.
    if (m_nextRefreshTime <= 0) {
        m_nextRefreshTime = static_cast<float>(GetNextRefreshTime());
    }
}

int64_t UIExplorationHud::GetNextRefreshTime()
{
    const std::vector<int32_t>& hours = XCfg::ConstCommon::I().ExplorationLoopRefreshHour();
    if (hours.empty()) {
        return -1;
    }
    const int64_t now = QEL::TimeUtil::GetUtcTime();
    // The first later hour wins, so the hours must be in ascending order. With hours 8 and 16, at
    // 10:00 server time the answer is 6 hours, or 21600 seconds. An hour striking right now does
    // not count, which moves the countdown on to the next one.
    for (const int32_t hour : hours) {
        const int64_t at = QEL::TimeUtil::GetTimestamp(QEL::TimeUtil::GetTodayServerTime(hour, 0, 0));
        if (at > now) {
            return (at - now) / 1000;
        }
    }
    // Past the last hour, the first one of the next day counts: at 17:00 with hours 8 and 16 that
    // is 15 hours, or 54000 seconds. Timestamps are in milliseconds, hence the division by 1000.
    const int64_t tomorrow =
        QEL::TimeUtil::GetTimestamp(QEL::TimeUtil::GetTodayServerTime(hours.front(), 0, 0)) + QEL::TimeUtil::ONE_DAY;
    return (tomorrow - now) / 1000;
}

void UIExplorationHud::ShowTeamPackage(std::vector<PackageItemInfo> items, const Ref<RectTransform>& teamTran)
{
    if (const Ptr<ExplorationPackageCont> package = Container<ExplorationPackageCont>()) {
        package->ShowRewardPopUp(std::move(items), teamTran, true);
    }
}

void UIExplorationHud::ShowStormComing(int stormCfgId)
{
    if (m_StormComing) {
        m_StormComing->SetEnable(true);
        m_StormComing->SetData(stormCfgId);
    }
}

void UIExplorationHud::HideStormComing()
{
    if (m_StormComing) {
        m_StormComing->SetEnable(false);
    }
}

void UIExplorationHud::OnBtnBackClick()
{
    // The way back is a callback set from outside; while it is empty the button does nothing.
    if (ExplorationMgr::Exploration2City) {
        ExplorationMgr::Exploration2City();
    }
}

} // namespace Q7::ScriptGame::Exploration

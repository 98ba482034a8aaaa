/*
 * Runs the worker system window and its satisfaction tab. The window registers two containers and
 * switches them by tab tag, so that a tab click leaves one of them enabled. The satisfaction
 * container reads the worker system info from CityWorkerModel, with head counts from WorkerMgr,
 * and redraws on events while a one-second timer keeps the countdown going. Its rewards are drawn
 * separately, because they follow the day's best satisfaction and so also change with the daily
 * info.
 */
#include "game/workers/ui/UIWorkerGlobalAllot.h"

#include "base/text/Format.h"
#include "config/tables/common.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/time/DurationFormat.h"
#include "core/time/TimeUtil.h"
#include "engine/streams/Timers.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/WorkerUtil.h"
#include "game/workers/ui/SatisfactionDisplay.h"
#include "game/workers/ui/UIWorkerAllotContainer.h"
#include "game/workers/ui/UIWorkerDailySatisfy.h"
#include "game/workers/ui/UIWorkerSatisfyReward.h"
#include "protocol/messages/city.h"
#include "ui/UIHelper.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame {
namespace {

using Worker::WorkerMgr;
namespace WorkerUtil = Worker::WorkerUtil;

} // namespace

// ---- The satisfaction panel

void UIWorkerSatisfyContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnBtnInfoClick = {this, [] { UI::WndMgr::Show<UIWorkerDailySatisfy>(); }};
    V->OnBtnRewardClick = {this, [] { UI::WndMgr::Show<UIWorkerSatisfyReward>(); }};
}

void UIWorkerSatisfyContainer::OnRegisterEvents()
{
    EventMgr& events = EventMgr::I();
    events.RegisterEvent<Worker::TEventWorkerSysInfoChange>(this, [this] {
        // The daily info is requested again along with the redraw, because the rewards drawn by
        // Refresh depend on the day's best value and get another pass once the daily info event
        // arrives.
        City::CityWorkerModel::I().RequestWorkerDailyInfo();
        Refresh();
    });
    events.RegisterEvent<Worker::TEventWorkerDailyInfoChange>(this, &UIWorkerSatisfyContainer::RefreshRewards);
}

void UIWorkerSatisfyContainer::OnShown(const Ptr<UIData>& data)
{
    UIContainerOf::OnShown(data);
    City::CityWorkerModel::I().RequestWorkerDailyInfo();
    // Any earlier timer is ended first, so a repeated show cannot leave two of them running.
    m_Timer.Dispose();
    m_Timer = engine::ObserveInterval(1).Subscribe(this, [this](std::int64_t) { RefreshTime(); });
    Refresh();
}

void UIWorkerSatisfyContainer::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    Refresh();
}

void UIWorkerSatisfyContainer::OnHidden()
{
    m_Timer.Dispose();
    EventMgr::I().UnregisterEvent(this);
}

void UIWorkerSatisfyContainer::OnDestroyed()
{
    // Repeats the cleanup of OnHidden, so the timer and the subscriptions are gone even if the
    // container is destroyed without being hidden first.
    m_Timer.Dispose();
    EventMgr::I().UnregisterEvent(this);
}

void UIWorkerSatisfyContainer::RefreshTime()
{
    if (V) {
        // The countdown is in milliseconds and the formatter takes seconds.
        V->LabTime->SetText(SCommon::Seconds2HMS(TimeUtil::GetCountDownTimeTo0() / 1000));
    }
}

void UIWorkerSatisfyContainer::Refresh()
{
    RefreshTime();
    const Ptr<cspb::WorkerSysInfo>& info = City::CityWorkerModel::I().GetSysInfo();
    if (!info || !V) {
        return;
    }
    const std::int32_t satisfaction = WorkerUtil::ToSatisfaction(info->DissatisfactionVal);
    // The level row may be missing. The numbers are drawn all the same, while the bar's picture,
    // the mood icon and its text stay as they were.
    const Ptr<XCfg::WorkerSatisfaction> level = WorkerUtil::GetWorkerSatisfactionCfg(satisfaction);
    // The bar is filled in the picture of the mood's level, where its display key has one.
    if (level && V->Progress->FillRect()) {
        if (const std::string fill = ToDisplayKeyAssetPath(level->Icon, DisplayKeyType::Other); !fill.empty()) {
            UIHelper::SetImage(V->Progress->FillRect()->GetNode()->GetComponent<engine::Image>(), fill);
        }
    }
    // The integer division drops the fraction of a percent before scaling to the bar's 0 to 1
    // range: 7350 becomes 73, then 0.73.
    V->Progress->SetValue(static_cast<float>(satisfaction / 100) * 0.01F);
    V->LabPercent->SetText(SatisfactionPercent(satisfaction));
    const WorkerMgr& workers = WorkerMgr::I();
    // HungryVal is a share in ten-thousandths of all workers, and the result is rounded up to
    // whole people: 2500 with 30 workers is 7.5, shown as 8.
    const float hungry = static_cast<float>(info->HungryVal) * 0.0001F * static_cast<float>(workers.GetAllWorkerNum());
    V->LabHungerNum->SetText(Format("{0}", static_cast<std::int32_t>(std::ceil(hungry))));
    // More beds than workers is no negative crowd.
    V->LabHomelessNum->SetText(Format("{0}", std::max(workers.GetHomelessWorkerNum(), 0)));
    V->LabDeseaseNum->SetText(Format("{0}", workers.GetSickWorkerNum()));
    if (level) {
        UIHelper::SetImage(V->IconEmotion, ToDisplayKeyAssetPath(level->Icon));
        V->LabEmotion->SetText(I18nUtils::ToLocalization(level->Desc, level));
    }
    RefreshRewards();
}

void UIWorkerSatisfyContainer::RefreshRewards()
{
    const Ptr<cspb::WorkerSysInfo>& info = City::CityWorkerModel::I().GetSysInfo();
    if (!info || !V) {
        return;
    }
    // The current satisfaction is passed through DayBestSatisfaction, so the level picked here can
    // differ from the one Refresh uses for the mood.
    const std::int32_t satisfaction = DayBestSatisfaction(WorkerUtil::ToSatisfaction(info->DissatisfactionVal));
    const Ptr<XCfg::WorkerSatisfaction> level = WorkerUtil::GetWorkerSatisfactionCfg(satisfaction);
    // Without a matching level an empty list is passed, so that no rewards are listed.
    UIHelper::SetItemList(level ? DropContent(level->RewardId) : std::vector<XCfg::DropItem>(), V->GoRewardItem,
                          m_Rewards, &FillRewardCell, true);
}

// ---- The worker system window

UIWorkerGlobalAllot::UIWorkerGlobalAllot()
{
    m_WndType = WndType::PopUp;
    // The window enables its containers itself, in OnRefresh and OnTabClick, instead of having
    // them all shown along with it.
    AutoAllContainerShown = false;
    RegisterContainer<UIWorkerSatisfyContainer>("SatisfyPage");
    RegisterContainer<UIWorkerAllotContainer>("AllotPage");
}

void UIWorkerGlobalAllot::OnLoad()
{
    V->QELTabGroupTabs->AddTabsClickEvent({this, &UIWorkerGlobalAllot::OnTabClick});
    V->OnreturnBtnClick = {this, &UIWorkerGlobalAllot::OnCloseClickSelf};
}

void UIWorkerGlobalAllot::OnRefresh()
{
    // The head count is appended directly to the localized title, so any separator has to be part
    // of that text. It is read here only and does not follow later changes while the window stays
    // open.
    V->QELTextTitleText->SetText(LocalizationMgr::Get("LC_MENU_worker_system_title") +
                                 std::to_string(WorkerMgr::I().GetAllWorkerNum()));
    EnableContainer<UIWorkerAllotContainer>(false);
    V->QELTabGroupTabs->TurnTabOn("Tab0");
    // A panel counts as shown from its load on, and the window's own show passes it by: switched off first, it is
    // shown for real, asks for the day's history and follows the mood from now on.
    EnableContainer<UIWorkerSatisfyContainer>(false);
    EnableContainer<UIWorkerSatisfyContainer>(true);
}

void UIWorkerGlobalAllot::OnShown()
{
    // The tabs of a hidden window are out of their group, so the refresh's turn happens once the window shows.
    V->QELTabGroupTabs->TurnTabOn("Tab0");
}

void UIWorkerGlobalAllot::OnTabClick(QELTab& tab, PointerData& /*data*/)
{
    // Both containers are set on every click, so the one being left is also disabled. A tag other
    // than Tab0 or Tab1 would disable both.
    EnableContainer<UIWorkerAllotContainer>(tab.TabTag == "Tab1");
    EnableContainer<UIWorkerSatisfyContainer>(tab.TabTag == "Tab0");
}

void UIWorkerGlobalAllot::OnHidden()
{
    // Disabling both containers with the window lets the satisfaction panel go through its own
    // hide, where its timer and event subscriptions end.
    EnableContainer<UIWorkerAllotContainer>(false);
    EnableContainer<UIWorkerSatisfyContainer>(false);
}

void UIWorkerGlobalAllot::OnDestroyed()
{
    // The view or its tab group may already be gone at this point, or may never have been loaded.
    if (V && V->QELTabGroupTabs) {
        V->QELTabGroupTabs->RemoveTabsClickEvent(this);
    }
}

} // namespace Q7::ScriptGame

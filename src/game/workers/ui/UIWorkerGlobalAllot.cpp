#include "game/workers/ui/UIWorkerGlobalAllot.h"

#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/common.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/time/DurationFormat.h"
#include "core/time/TimeUtil.h"
#include "engine/scene/Node.h"
#include "engine/streams/Timers.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/WorkerUtil.h"
#include "game/workers/ui/UIWorkerAllotContainer.h"
#include "game/workers/ui/UIWorkerReports.h"
#include "protocol/messages/city.h"
#include "ui/UIHelper.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame {
namespace {

using Worker::WorkerMgr;
namespace WorkerUtil = Worker::WorkerUtil;

std::string Percent(std::int32_t value)
{
    return Format("{0}%", value / 100);
}

/// The satisfaction of the day's best record, else the current one.
std::int32_t DayBestSatisfaction(std::int32_t current)
{
    const Ptr<cspb::DissatisfactionHistory>& best = City::CityWorkerModel::I().DailyBestDissatisfaction;
    return best && best->time != 0 ? WorkerUtil::ToSatisfaction(best->val) : current;
}

std::vector<XCfg::DropItem> DropContent(std::int64_t dropId)
{
    XCfg::DropAsset::Container& drops = XCfg::DropAsset::I();
    return drops.Contains(dropId) ? drops.Get(dropId)->Content : std::vector<XCfg::DropItem>();
}

void FillCell(const Ref<Node>& cell, const XCfg::DropItem& item)
{
    if (const Ref<UIItemComponent> component = cell->GetComponent<UIItemComponent>()) {
        component->SetItem(item.Id, item.Num);
    }
}

} // namespace

// ---- The satisfaction panel

void UIWorkerSatisfyContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnInfoBtnClick = {this, [] { UI::WndMgr::Show<UIWorkerDailySatisfy>(); }};
    V->OnRewardBtnClick = {this, [] { UI::WndMgr::Show<UIWorkerSatisfyReward>(); }};
}

void UIWorkerSatisfyContainer::OnRegisterEvents()
{
    EventMgr& events = EventMgr::I();
    events.RegisterEvent<Worker::TEventWorkerSysInfoChange>(this, [this] {
        City::CityWorkerModel::I().RequestWorkerDailyInfo();
        Refresh();
    });
    events.RegisterEvent<Worker::TEventWorkerDailyInfoChange>(this, &UIWorkerSatisfyContainer::RefreshRewards);
}

void UIWorkerSatisfyContainer::OnShown(const Ptr<UIData>& data)
{
    UIContainerOf::OnShown(data);
    City::CityWorkerModel::I().RequestWorkerDailyInfo();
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
    m_Timer.Dispose();
    EventMgr::I().UnregisterEvent(this);
}

void UIWorkerSatisfyContainer::RefreshTime()
{
    if (V) {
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
    const Ptr<XCfg::WorkerSatisfaction> level = WorkerUtil::GetWorkerSatisfactionCfg(satisfaction);
    V->Progress->SetValue(static_cast<float>(satisfaction / 100) * 0.01F);
    V->LabPercent->SetText(Percent(satisfaction));
    const WorkerMgr& workers = WorkerMgr::I();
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
    const std::int32_t satisfaction = DayBestSatisfaction(WorkerUtil::ToSatisfaction(info->DissatisfactionVal));
    const Ptr<XCfg::WorkerSatisfaction> level = WorkerUtil::GetWorkerSatisfactionCfg(satisfaction);
    UIHelper::SetItemList(level ? DropContent(level->RewardId) : std::vector<XCfg::DropItem>(), V->GoRewardItem,
                          m_Rewards, &FillCell, true);
}

// ---- The worker system window

UIWorkerGlobalAllot::UIWorkerGlobalAllot()
{
    m_WndType = WndType::PopUp;
    AutoAllContainerShown = false;
    RegisterContainer<UIWorkerSatisfyContainer>("SatisfyPage");
    RegisterContainer<UIWorkerAllotContainer>("AllotPage");
}

void UIWorkerGlobalAllot::OnLoad()
{
    V->QELTabGroupTabs->AddTabsClickEvent({this, &UIWorkerGlobalAllot::OnTabClick});
    V->OnReturnBtnClick = {this, &UIWorkerGlobalAllot::OnCloseClickSelf};
}

void UIWorkerGlobalAllot::OnRefresh()
{
    V->QELTextTitleText->SetText(LocalizationMgr::Get("LC_MENU_worker_system_title") +
                                 std::to_string(WorkerMgr::I().GetAllWorkerNum()));
    EnableContainer<UIWorkerAllotContainer>(false);
    V->QELTabGroupTabs->TurnTabOn("Tab0");
    EnableContainer<UIWorkerSatisfyContainer>(true);
}

void UIWorkerGlobalAllot::OnTabClick(QELTab& tab, PointerData& /*data*/)
{
    EnableContainer<UIWorkerAllotContainer>(tab.TabTag == "Tab1");
    EnableContainer<UIWorkerSatisfyContainer>(tab.TabTag == "Tab0");
}

void UIWorkerGlobalAllot::OnHidden()
{
    EnableContainer<UIWorkerAllotContainer>(false);
    EnableContainer<UIWorkerSatisfyContainer>(false);
}

void UIWorkerGlobalAllot::OnDestroyed()
{
    if (V && V->QELTabGroupTabs) {
        V->QELTabGroupTabs->RemoveTabsClickEvent(this);
    }
}

// ---- Today's satisfaction

UIWorkerDailySatisfy::UIWorkerDailySatisfy()
{
    m_WndType = WndType::PopUp;
}

void UIWorkerDailySatisfy::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIWorkerDailySatisfy::OnCloseClickSelf};
    m_Record = New<UISatisfactionRecord>(V->GoRecord);
}

void UIWorkerDailySatisfy::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent<Worker::TEventWorkerDailyInfoChange>(this, &UIWorkerDailySatisfy::Refresh);
    EventMgr::I().RegisterEvent<Worker::TEventWorkerSysInfoChange>(
        this, [] { City::CityWorkerModel::I().RequestWorkerDailyInfo(); });
}

void UIWorkerDailySatisfy::OnShown()
{
    City::CityWorkerModel::I().RequestWorkerDailyInfo();
    Refresh();
}

void UIWorkerDailySatisfy::Refresh()
{
    const Ptr<cspb::WorkerDailyInfoNtf>& info = City::CityWorkerModel::I().GetWorkerDailyInfo();
    V->GoComment->SetActive(info && !info->changes.empty());
    if (!info) {
        return;
    }
    m_Record->Refresh(info->history, TimeUtil::GetServerTimeByToday(), false);
    std::vector<Ptr<cspb::DissatisfactionChangeInfo>> changes = info->changes;
    std::ranges::stable_sort(changes, [](const auto& a, const auto& b) { return a->recordTs < b->recordTs; });
    UIHelper::SetItemList(changes, V->GoCommentItem, m_Comments,
                          [](const Ref<Node>& item, const Ptr<cspb::DissatisfactionChangeInfo>& change) {
                              XCfg::WorkerComment::Container& rows = XCfg::WorkerComment::I();
                              const Ptr<XCfg::WorkerComment> row =
                                  rows.Contains(change->cfgID) ? rows.Get(change->cfgID) : nullptr;
                              if (!row) {
                                  return;
                              }
                              UIHelper::SetText(item, "Text", I18nUtils::ToLocalization(row->Content, row));
                              if (const Ref<Node> icon = item->Find("Icon")) {
                                  UIHelper::SetImage(icon->GetComponent<QELImage>(),
                                                     ToDisplayKeyAssetPath(row->PlusOrMinus ? 1511000226 : 1511000227));
                              }
                          });
    const auto count = static_cast<float>(changes.size());
    if (count > CommentViewportItemCount) {
        const Ref<RectTransform> content = V->GoCommentContent->GetComponent<RectTransform>();
        content->SetAnchoredPosition(
            Vector2(content->AnchoredPosition().x, (count - CommentViewportItemCount) * CommentItemHeight));
    }
}

// ---- The levels and their rewards

UIWorkerSatisfyReward::UIWorkerSatisfyReward()
{
    m_WndType = WndType::PopUp;
}

void UIWorkerSatisfyReward::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIWorkerSatisfyReward::OnCloseClickSelf};
}

void UIWorkerSatisfyReward::OnRefresh()
{
    // Without the worker system information the city counts as content.
    const Ptr<cspb::WorkerSysInfo>& info = City::CityWorkerModel::I().GetSysInfo();
    const std::int32_t satisfaction =
        DayBestSatisfaction(WorkerUtil::ToSatisfaction(info ? info->DissatisfactionVal : 0));
    const Ptr<XCfg::WorkerSatisfaction> best = WorkerUtil::GetWorkerSatisfactionCfg(satisfaction);
    const auto& levels = WorkerUtil::SortedWorkerSatisfactionCfg();
    UIHelper::SetItemList(
        levels, V->GoLevelItem, m_Levels,
        [this, &best](const Ref<Node>& item, int index, const Ptr<XCfg::WorkerSatisfaction>& level) {
            if (const Ref<Node> light = item->Find("Light")) {
                light->SetActive(best && level->Id == best->Id);
            }
            if (const Ref<Node> icon = item->Find("Icon")) {
                UIHelper::SetImage(icon->GetComponent<QELImage>(), ToDisplayKeyAssetPath(level->Icon));
            }
            UIHelper::SetText(item, "Text", Format("{0}-{1}%", level->Left / 100, level->Right / 100));
            if (m_LevelRewards.size() <= static_cast<std::size_t>(index)) {
                m_LevelRewards.resize(static_cast<std::size_t>(index) + 1);
            }
            UIHelper::SetItemList(DropContent(level->RewardId), item->Find("Rewards/Item"),
                                  m_LevelRewards[static_cast<std::size_t>(index)], &FillCell, true);
        });
}

} // namespace Q7::ScriptGame

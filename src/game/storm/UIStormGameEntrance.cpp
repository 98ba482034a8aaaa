/*
 * Shows the storm's city entrance as one of two panels, preparation or entry, chosen from the
 * state and start data held by the storm manager. RefreshState is the hub: the window's refresh
 * and both storm events lead to it, and it picks the panel, has it filled and then writes the
 * countdown. Update afterwards touches the countdown alone. Filling the preparation panel also
 * rebuilds the map from task id to row that the focus lookup reads. Without a storm or its data,
 * the window hides itself a frame later.
 */
#include "game/storm/UIStormGameEntrance.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/quests.h"
#include "config/tables/storm.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/time/DurationFormat.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/hud/tips/UITips.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/common.h"
#include "protocol/messages/mini_game.h"
#include "ui/helpers/Clones.h"
#include "ui/helpers/Listeners.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <climits>

namespace Q7::ScriptGame::StormGame {
namespace {

using cspb::QuestState;

StormGameMgr& Storm()
{
    return StormGameMgr::I();
}

std::vector<XCfg::DropItem> DropContent(int64_t dropId)
{
    // The id is checked before the lookup, so a drop without a row gives an empty list and the
    // caller shows no rewards.
    XCfg::DropAsset::Container& drops = XCfg::DropAsset::I();
    return drops.Contains(dropId) ? drops.Get(dropId)->Content : std::vector<XCfg::DropItem>();
}

void FillDropCell(const Ref<Node>& cell, const XCfg::DropItem& item)
{
    if (const Ref<UIItemComponent> component = cell->GetComponent<UIItemComponent>()) {
        component->SetItem(item.Id, item.Num);
    }
}

void SetEnabled(const Ref<Node>& button, bool enabled)
{
    if (const Ref<engine::Selectable> control = button ? button->GetComponent<engine::Selectable>() : nullptr) {
        control->SetInteractable(enabled);
    }
}

} // namespace

std::string UIStormGameEntrance::ProgressText(int64_t count, int64_t target)
{
    // A count past its target is capped, so 7 of 5 reads (5/5). Below the target only the count is
    // coloured: 3 of 5 has a coloured 3 and a plain /5.
    return count >= target ? Format("({0}/{1})", std::min(count, target), target)
                           : Format("(<color=#f76c59>{0}</color>/{1})", count, target);
}

void UIStormGameEntrance::OnLoad()
{
    // These three nodes are the templates handed to SetItemList, so they are hidden themselves.
    V->GoCItem->SetActive(false);
    V->GoTaskItem->SetActive(false);
    V->GoTaskReward->SetActive(false);
    m_GameRewardItems.clear();
    m_QuestRewardItems.clear();
    m_TaskItems.clear();
    m_TaskId2TaskItem.clear();
    V->OnEnterClick = {this, [] {
                           // The state is read at the moment of the click, so a click that comes
                           // after the storm phase has ended does nothing. City2Storm can be empty
                           // and is tested before the call.
                           if (Storm().CurrentStormState() == StormState::Storm && StormGameMgr::City2Storm) {
                               StormGameMgr::City2Storm();
                           }
                       }};
    V->OnCloseClick = {this, [this] { WndMgr::Hide(Ptr<UIWnd>(this)); }};
    V->OnBtnGetClick = {this, [] { Storm().RequestGetStormGameQuestReward(); }};
    V->OnBtnInfoClick = {this, [this] {
                             // The handler reads m_CanEnter when clicked, so the rules shown match
                             // the panel chosen by the last RefreshState.
                             const char* title =
                                 m_CanEnter ? "LC_MINIGAME_storm_game_rule_title" : "LC_MENU_storm_event_rule_title";
                             const char* text = m_CanEnter ? "LC_MINIGAME_storm_game_rule" : "LC_MENU_storm_event_rule";
                             TipsMgr::I().ShowTips(LocalizationMgr::GetText(title), LocalizationMgr::GetText(text),
                                                   Ref<RectTransform>(RectTransform::Of(*V->GoBtnInfo)), 806);
                         }};
    UpdateEnable = true;
}

void UIStormGameEntrance::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent<TEventStormGameStartStateChange>(this, &UIStormGameEntrance::RefreshState);
    EventMgr::I().RegisterEvent<TEventStormGameStartDataUpdate>(this, &UIStormGameEntrance::RefreshState);
}

void UIStormGameEntrance::OnRefresh()
{
    RefreshState();
}

void UIStormGameEntrance::RefreshState()
{
    const StormState state = Storm().CurrentStormState();
    const Ptr<cspb::MiniGameStormNtf> data = Storm().StartData();
    // Everything below reads the data, so this case has to leave first. The close runs on its own
    // and nothing here waits for it, hence the discarded task.
    if (state == StormState::None || !data) {
        static_cast<void>(DelayClose());
        return;
    }
    V->LabDesc->SetText(LocalizationMgr::Format(state == StormState::Storm ? "LC_MENU_hud_weather_performing"
                                                                           : "LC_MENU_hud_weather_coming",
                                                LocalizationMgr::GetText("LC_MENU_hud_weather_01")));
    // QuestStateNotReward counts as done, as it does in SetTaskItem. A null entry counts as
    // pending, and an empty list has nothing pending.
    const bool questsPending = std::ranges::any_of(data->quests, [](const Ptr<cspb::PlayerQuest>& quest) {
        return !quest || quest->state != QuestState::QuestStateNotReward;
    });
    // With all quests done but their reward not yet drawn, the preparation panel stays up even
    // during the storm, so that the reward can still be collected. Drawing it, or having a quest
    // still pending, lets the entry panel show once the storm runs and cfgID is not 0.
    m_CanEnter = state == StormState::Storm && data->cfgID != 0 && (questsPending || data->isDrawPrepareReward);
    V->GoEnter->SetActive(m_CanEnter);
    V->GoPrepare->SetActive(!m_CanEnter);
    if (m_CanEnter) {
        RefreshEnter();
    } else {
        RefreshPrepare();
    }
    // Forced, because a change of state can switch the countdown to another end time, and the
    // label would otherwise keep the old one for up to a second.
    RefreshTime(true);
}

void UIStormGameEntrance::RefreshEnter()
{
    const Ptr<cspb::MiniGameStormNtf> data = Storm().StartData();
    XCfg::StormGame::Container& games = XCfg::StormGame::I();
    if (!data || !games.Contains(data->cfgID)) {
        return;
    }
    const Ptr<XCfg::StormGame> game = games.Get(data->cfgID);
    // The rewards shown are those of the last drop in the row's list. The empty check is needed
    // because back() on an empty vector is undefined.
    const std::vector<XCfg::DropItem> rewards =
        game->Rewards.empty() ? std::vector<XCfg::DropItem>() : DropContent(game->Rewards.back());
    UIHelper::SetItemList(rewards, V->GoCItem, m_GameRewardItems, &FillDropCell);
    // A finished game keeps its button visible, but with the ending label and not interactable.
    V->LabEnter->SetText(
        LocalizationMgr::GetText(data->isFinish ? "LC_MENU_button_storm_end" : "LC_MENU_button_enter_storm"));
    SetEnabled(V->BtnEnter, !data->isFinish);
}

void UIStormGameEntrance::RefreshPrepare()
{
    const Ptr<cspb::MiniGameStormNtf> data = Storm().StartData();
    XCfg::StormGameTrigger::Container& triggers = XCfg::StormGameTrigger::I();
    if (!data) {
        return;
    }
    const std::vector<XCfg::DropItem> rewards = triggers.Contains(data->triggerCfgID)
                                                    ? DropContent(triggers.Get(data->triggerCfgID)->RewardId)
                                                    : std::vector<XCfg::DropItem>();
    UIHelper::SetItemList(rewards, V->GoTaskReward, m_QuestRewardItems, &FillDropCell);
    // The get button and the check mark exclude each other, so whether the button can be pressed
    // matters only while the reward is not drawn.
    V->GoBtnGet->SetActive(!data->isDrawPrepareReward);
    V->GoRewardCheck->SetActive(data->isDrawPrepareReward);
    if (!data->isDrawPrepareReward) {
        SetEnabled(V->GoBtnGet, Storm().IsPrepareFinish());
    }
    std::vector<Ptr<cspb::PlayerQuest>> quests;
    for (const Ptr<cspb::PlayerQuest>& quest : data->quests) {
        // Null quests are dropped here because both the sort below and SetTaskItem dereference
        // each entry.
        if (quest) {
            quests.push_back(quest);
        }
    }
    // A quest without a config row gets INT_MAX and sorts to the end. The sort is stable, so equal
    // priorities keep the order of the data: 2, none, 1, 2 becomes 1, 2, 2, none, with the two 2s
    // in their former order.
    const auto priority = [](const Ptr<cspb::PlayerQuest>& quest) {
        const Ptr<XCfg::StormGameQuest> row = Cfg::RowOrNone<XCfg::StormGameQuest>(quest->cfgID);
        return row ? row->Priority : INT_MAX;
    };
    std::ranges::stable_sort(quests, [&](const auto& a, const auto& b) { return priority(a) < priority(b); });
    // Cleared before the rows are filled, since SetTaskItem enters each id again. An id left from
    // an earlier list would make TryGetFocusListItemById return a row that may no longer be that
    // task's.
    m_TaskId2TaskItem.clear();
    UIHelper::SetItemList(
        quests, V->GoTaskItem, m_TaskItems,
        [this](const Ref<Node>& item, const Ptr<cspb::PlayerQuest>& quest) { SetTaskItem(item, quest); });
}

void UIStormGameEntrance::SetTaskItem(const Ref<Node>& item, const Ptr<cspb::PlayerQuest>& quest)
{
    const Ptr<XCfg::StormGameQuest> row = Cfg::RowOrNone<XCfg::StormGameQuest>(quest->cfgID);
    if (!row) {
        return;
    }
    m_TaskId2TaskItem.insert_or_assign(quest->cfgID, item);
    const bool done = quest->state == QuestState::QuestStateNotReward;
    if (const Ref<Node> check = item->Find("Check")) {
        check->SetActive(done);
    }
    if (const Ref<Node> go = item->Find("BtnGo")) {
        go->SetActive(!done);
        if (!done) {
            // The same row can be filled again on a later refresh, so the earlier listener is
            // removed first; otherwise one click would run several handlers.
            UIHelper::RemoveListener(go);
            UIHelper::AddListener(
                go, EventTriggerType::Click,
                PointerHandler(this, [this](const Ref<Node>&, PointerData&) { WndMgr::Hide(Ptr<UIWnd>(this)); }));
        }
    }
    if (const Ref<Node> icon = item->Find("Icon")) {
        ResourceMgr::LoadImage(icon->GetComponent<Image>(),
                               ToDisplayKeyAssetPath(row->Displaykey, DisplayKeyType::Icon));
    }
    XCfg::QuestTrace::Container& traces = XCfg::QuestTrace::I();
    // Without a trace row the description stays empty, and the label below then shows the progress
    // alone, without a leading space.
    const std::string desc = traces.Contains(row->TraceID)
                                 ? I18nUtils::ToLocalization(traces.Get(row->TraceID)->Desc, row, &row->I18nArgs)
                                 : std::string();
    if (const Ref<Node> label = item->Find("LabDesc")) {
        if (const Ref<QELText> text = label->GetComponent<QELText>()) {
            text->SetText((desc.empty() ? desc : desc + " ") + ProgressText(quest->cnt, row->Count));
        }
    }
}

void UIStormGameEntrance::Update(float /*deltaTime*/)
{
    RefreshTime(false);
}

void UIStormGameEntrance::RefreshTime(bool force)
{
    const int64_t now = GameTime::I().Time();
    // Update calls this without force, and the label is then rewritten at most once per 1000 ms:
    // after a write at 5000, a call at 5999 returns and one at 6000 goes on.
    if (!force && now - m_StormLastUpdateTs < 1000) {
        return;
    }
    m_StormLastUpdateTs = now;
    const Ptr<cspb::MiniGameStormNtf> data = Storm().StartData();
    if (!data) {
        return;
    }
    // During the storm the countdown runs to its end; in any other state it runs to the end of the
    // preparation.
    const int64_t end = Storm().CurrentStormState() == StormState::Storm ? data->endTs : data->prepareEndTs;
    const int64_t remain = end - now;
    // Milliseconds are cut down to whole seconds, so 1500 left shows one second and 999 shows
    // zero. A time already past is held at zero instead of going negative.
    V->LabTime->SetText(QEL::SCommon::Seconds2HMS(remain < 1 ? 0 : remain / 1000));
}

Task<> UIStormGameEntrance::DelayClose()
{
    // Several refreshes can ask for the close before the window is hidden. The first one clears
    // m_Running and the later ones return here; OnSetInitData sets the flag again for the next
    // opening.
    if (!m_Running) {
        co_return;
    }
    m_Running = false;
    // Waiting a frame keeps the hide out of the refresh or event call that asked for it.
    co_await engine::NextFrame();
    WndMgr::Hide(Ptr<UIWnd>(this));
}

Ref<RectTransform> UIStormGameEntrance::TryGetFocusListItemById(const std::string& /*listPath*/, int id)
{
    // Only tasks that had a config row at the last RefreshPrepare are in the map. The result is
    // null for another id, for a row whose node is gone and for a row without a go button.
    const auto found = m_TaskId2TaskItem.find(id);
    const Ref<Node> go = found == m_TaskId2TaskItem.end() || !found->second ? nullptr : found->second->Find("BtnGo");
    return go ? Ref<RectTransform>(RectTransform::Of(*go)) : nullptr;
}

} // namespace Q7::ScriptGame::StormGame

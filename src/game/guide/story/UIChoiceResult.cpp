/*
 * Turns the notification for a chosen story option into a result window. OnRefresh empties the
 * lists, sets the banner and text, sorts the effects into gains, losses and buff lines, and then
 * lays out the panels; the list views call back into GainItem and LossItem for their cells.
 * GainItem also notes which cells may fly, and Close uses those notes. Sorting has to come before
 * the layout, since the panels are chosen by which lists are empty.
 */
#include "game/guide/story/UIChoiceResult.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/buffs.h"
#include "config/tables/common.h"
#include "config/tables/story.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/kit/i18n/I18nUtils.h"
#include "protocol/messages/common.h"
#include "protocol/messages/story.h"
#include "ui/UIHelper.h"

#include <algorithm>

namespace Q7::ScriptGame::Choice {
namespace {

constexpr std::string_view kGreen = "<color=#80e14a>";
constexpr std::string_view kRed = "<color=#e14a4a>";

// Hides a node by scaling it to zero and changes nothing else of it. An empty reference is
// skipped, so a buff row that is not found does no harm.
void SetScale(const Ref<Node>& node, bool shown)
{
    if (node) {
        node->SetLocalScale(shown ? Vector3(1, 1, 1) : Vector3(0, 0, 0));
    }
}

} // namespace

void UIChoiceResult::OnLoad()
{
    V->OnClickCloseBtnClick = {this, &UIChoiceResult::Close};
    V->OnClickContentBgClick = {this, &UIChoiceResult::Close};
    V->RewardScroll->InitListView(0, {this, &UIChoiceResult::GainItem});
    V->Rewards->InitListView(0, {this, &UIChoiceResult::GainItem});
    V->LoseScroll->InitListView(0, {this, &UIChoiceResult::LossItem});
    V->Loses->InitListView(0, {this, &UIChoiceResult::LossItem});
}

void UIChoiceResult::OnDestroyed()
{
    if (V) {
        V->OnClickCloseBtnClick = {};
        V->OnClickContentBgClick = {};
    }
    m_RewardsPos.clear();
}

void UIChoiceResult::OnRefresh()
{
    m_BuffDic.clear();
    m_BenefitDic.clear();
    m_LoseDic.clear();
    m_RewardsPos.clear();
    const Ptr<UIChoiceResultData> data = GetData();
    // Without a notification the panels stay as they were, but the lists are already empty, so the
    // cell callbacks find no line and Close flies nothing.
    if (!data || !data->ChoiceNtf) {
        return;
    }
    SetOutcome(*data->ChoiceNtf);
    SortEffects(*data->ChoiceNtf);
    // Gains and losses together go into the combined panel; one of them alone gets its own panel.
    // Three gains and no loss give false here, so SetBenefit shows its panel and the other two
    // hide theirs.
    const bool twoRows = !m_BenefitDic.empty() && !m_LoseDic.empty();
    SetBenefitAndLose(twoRows);
    SetBenefit(twoRows);
    SetLose(twoRows);
    SetBuff();
}

void UIChoiceResult::SetOutcome(const cspb::StoryChoiceOptionNtf& ntf)
{
    const Ptr<XCfg::StoryPlotOption> option = Cfg::RowOrNone<XCfg::StoryPlotOption>(ntf.optionID);
    if (!option) {
        return;
    }
    int banner = ntf.isFail ? option->EffectBanner2 : option->EffectBanner1;
    // An id below 1 means that the option has no banner, and the current plot's is tried. With 0
    // in the option and 12 in the plot, 12 is loaded; without a plot row the id becomes 0 and the
    // old picture stays.
    if (banner < 1) {
        const Ptr<XCfg::StoryPlot> plot = Cfg::RowOrNone<XCfg::StoryPlot>(ChoiceMgr::I().CurrStoryCfgId());
        banner = plot ? plot->BannerImage : 0;
    }
    if (banner >= 1) {
        ResourceMgr::LoadImage(V->BannerBg, ToDisplayKeyAssetPath(banner, DisplayKeyType::Image));
    }
    V->TitleText->SetText(I18nUtils::ToLocalization(ntf.isFail ? option->EffectTitle2 : option->EffectTitle1, option));
    V->DescText->SetText(I18nUtils::ToLocalization(ntf.isFail ? option->EffectDesc2 : option->EffectDesc1, option));
}

void UIChoiceResult::SortEffects(const cspb::StoryChoiceOptionNtf& ntf)
{
    const XCfg::PlayerEffectType& kinds = XCfg::PlayerEffectType::I();
    // Lines are appended in the order of the notification and repeated effects stay separate, so
    // the lists must be empty on entry. Kinds that no branch names are dropped.
    for (const Ptr<cspb::PlayerEffect>& effect : ntf.effects) {
        if (!effect) {
            continue;
        }
        const std::int32_t type = effect->effectType;
        const auto line = [&](std::int64_t id) { return Line{.Id = id, .Value = effect->val, .EffectType = type}; };
        if (type == kinds.AddBuff() || type == kinds.SatisfyInc() || type == kinds.SatisfyDec()) {
            m_BuffDic.push_back(line(effect->id));
        } else if (type == kinds.WorkerAdd()) {
            m_BenefitDic.push_back(line(kWorkerAddId));
        } else if (type == kinds.WorkerHeal()) {
            m_BenefitDic.push_back(line(kWorkerHealId));
        } else if (type == kinds.AssetAdd()) {
            m_BenefitDic.push_back(line(effect->id));
        } else if (type == kinds.WorkerSick()) {
            m_LoseDic.push_back(line(kWorkerSickId));
        } else if (type == kinds.WorkerLeave()) {
            m_LoseDic.push_back(line(kWorkerLeaveId));
        } else if (type == kinds.AssetLost()) {
            m_LoseDic.push_back(line(effect->id));
        }
    }
}

void UIChoiceResult::FitWidth(const Ref<QELLoopListView>& list, float maxWidth)
{
    const Ref<RectTransform> rect = list->GetNode()->GetComponent<RectTransform>();
    const Ref<RectTransform>& content = list->ContainerTrans();
    if (!rect || !content) {
        return;
    }
    // The list takes its content's width up to the limit: with a limit of 380, content of 300
    // gives 300 and content of 500 gives 380. The content is measured here, so the item count has
    // to be set before this call.
    const float width = std::min(content->LocalRect().width, maxWidth);
    rect->SetSizeDelta({width, rect->SizeDelta().y});
}

void UIChoiceResult::SetBenefitAndLose(bool twoRows)
{
    if (!twoRows) {
        SetScale(V->GoBenefitAndLose, false);
        return;
    }
    // GainItem adds to this list as cells are built; entries left from an earlier build would fly
    // again on Close.
    m_RewardsPos.clear();
    SetScale(V->GoBenefitAndLose, true);
    V->Loses->SetListItemCount(static_cast<int>(m_LoseDic.size()), true, false);
    FitWidth(V->Loses, 380);
    V->Rewards->SetListItemCount(static_cast<int>(m_BenefitDic.size()), true, true);
    FitWidth(V->Rewards, 380);
}

void UIChoiceResult::SetBenefit(bool twoRows)
{
    if (twoRows || m_BenefitDic.empty()) {
        SetScale(V->GoBenefit, false);
        return;
    }
    m_RewardsPos.clear();
    SetScale(V->GoBenefit, true);
    V->RewardScroll->SetListItemCount(static_cast<int>(m_BenefitDic.size()), true, true);
    FitWidth(V->RewardScroll, 450);
}

void UIChoiceResult::SetLose(bool twoRows)
{
    if (twoRows || m_LoseDic.empty()) {
        SetScale(V->GoLose, false);
        return;
    }
    SetScale(V->GoLose, true);
    V->LoseScroll->SetListItemCount(static_cast<int>(m_LoseDic.size()), true, true);
    FitWidth(V->LoseScroll, 450);
}

Ref<QELLoopListViewItem> UIChoiceResult::GainItem(QELLoopListView& list, int index)
{
    if (index < 0 || index >= static_cast<int>(m_BenefitDic.size())) {
        return nullptr;
    }
    const Ref<QELLoopListViewItem> item = list.NewListViewItem("C_Item");
    if (!item) {
        return nullptr;
    }
    item->CachedRectTransform().SetPivot({0, 1});
    const Line& line = m_BenefitDic.at(index);
    if (const Ref<UIItemComponent> cell = item->GetNode()->GetComponent<UIItemComponent>()) {
        cell->SetItem(line.Id, line.Value);
    }
    const XCfg::PlayerEffectType& kinds = XCfg::PlayerEffectType::I();
    // Added assets and added workers fly on Close; a healed worker is listed as a gain but does
    // not fly. The node is kept instead of its position, because the position is read at the
    // moment of closing.
    if (line.EffectType == kinds.AssetAdd() || line.EffectType == kinds.WorkerAdd()) {
        m_RewardsPos.push_back({.Id = line.Id, .Value = line.Value, .Cell = item->GetNode()});
    }
    return item;
}

Ref<QELLoopListViewItem> UIChoiceResult::LossItem(QELLoopListView& list, int index)
{
    if (index < 0 || index >= static_cast<int>(m_LoseDic.size())) {
        return nullptr;
    }
    const Ref<QELLoopListViewItem> item = list.NewListViewItem("C_Item");
    if (!item) {
        return nullptr;
    }
    item->CachedRectTransform().SetPivot({0, 1});
    const Line& line = m_LoseDic.at(index);
    if (const Ref<UIItemComponent> cell = item->GetNode()->GetComponent<UIItemComponent>()) {
        cell->SetItem(line.Id, line.Value);
    }
    return item;
}

void UIChoiceResult::SetBuff()
{
    if (m_BuffDic.empty()) {
        SetScale(V->GoBuff, false);
        return;
    }
    SetScale(V->GoBuff, true);
    // Every row is visited, so that rows used by an earlier refresh are hidden again. Two lines
    // fill buffItem0 and buffItem1 and hide the other two; of six lines the last two are not
    // shown.
    for (int index = 0; index < m_MaxBuffCount; ++index) {
        const Ref<Node> row = V->GoBuff->Find(Format("buffItem{0}", index));
        if (index < static_cast<int>(m_BuffDic.size())) {
            SetScale(row, true);
            SetBuffRow(index, m_BuffDic.at(index));
        } else {
            SetScale(row, false);
        }
    }
}

void UIChoiceResult::SetBuffRow(int index, const Line& line)
{
    const XCfg::PlayerEffectType& kinds = XCfg::PlayerEffectType::I();
    // For a buff the sign picks the colour, with zero counted as green. For satisfaction the
    // effect type decides instead, whatever the sign.
    std::string_view color = line.Value < 0 ? kRed : kGreen;
    if (line.EffectType == kinds.SatisfyInc()) {
        color = kGreen;
    } else if (line.EffectType == kinds.SatisfyDec()) {
        color = kRed;
    }
    std::string value = Format("{0}", line.Value);
    const Ref<Node> root = V->GoBuff;
    const std::string descPath = Format("buffItem{0}/buffDesc", index);
    if (line.EffectType == kinds.SatisfyInc()) {
        UIHelper::SetText(root, descPath, LocalizationMgr::Get("LC_STORY_option_effect_unsatisfy_1"));
    } else if (line.EffectType == kinds.SatisfyDec()) {
        UIHelper::SetText(root, descPath, LocalizationMgr::Get("LC_STORY_option_effect_unsatisfy_2"));
    } else if (const Ptr<XCfg::Buff> buff = Cfg::RowOrNone<XCfg::Buff>(line.Id)) {
        UIHelper::SetText(root, descPath, I18nUtils::ToLocalization(buff->Name, buff));
        if (buff->ValueType == XCfg::BuffValueType::I().Pct()) {
            // Percent buffs count in ten-thousandths: 1500 becomes 0.15 before the percent format
            // is applied. Other buffs show the plain number.
            value = Format("{0:P}", static_cast<double>(line.Value) / 10000.0);
        }
    }
    std::string change;
    change.reserve(256);
    change.append(color).append(value).append("</color>");
    UIHelper::SetText(root, Format("buffItem{0}/buffChange", index), change);
}

void UIChoiceResult::OnShown()
{
    // This reads the losses that OnRefresh sorted. A drop in satisfaction is a buff line and does
    // not make the result negative.
    EventMgr::I().FireEvent(this, TEventUIChoiceResult{.IsNegative = !m_LoseDic.empty()});
}

void UIChoiceResult::Close()
{
    // The icons start from the cells' positions on screen, so this runs before the window closes.
    for (const FlyEntry& entry : m_RewardsPos) {
        if (entry.Cell) {
            FlyIcon::FlyIconMgr::I().ShowFromUI(entry.Id, entry.Value, entry.Cell->Position());
        }
    }
    // The data is fetched before closing, and its callback runs last, when the window has been
    // told to close. Nothing of this object is used after the callback.
    const Ptr<UIChoiceResultData> data = GetData();
    OnCloseClickSelf();
    if (data && data->OnCloseChoiceResult) {
        data->OnCloseChoiceResult();
    }
}

} // namespace Q7::ScriptGame::Choice

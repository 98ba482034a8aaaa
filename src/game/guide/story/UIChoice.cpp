/*
 * Shows a story plot with its options and turns a tap into a choice for ChoiceMgr. OnRefresh reads
 * the plot from the window data and sets the item count, and the list then asks OnGetItemByIndex
 * for items, which FillItem fills. OnItemClick checks the option and either starts the mini-game
 * or goes through RequestChoice, which may play the waiting points before MakeChoice sends. The
 * option is kept on the list item itself, so clicks and refills find it there. A refresh sets
 * m_StoryCfg, and until then a tap has no effect.
 */
#include "game/guide/story/UIChoice.h"

#include "config/records/Condition.h"
#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/story.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "core/text/NumberFormat.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/hud/CostPopup.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "protocol/messages/story.h"
#include "script/tips/FloatTips.h"
#include "ui/UIHelper.h"
#include "ui/helpers/Images.h"
#include "ui/helpers/Listeners.h"

namespace Q7::ScriptGame::Choice {
namespace {

// Parts are hidden by scaling them to zero, which leaves their nodes active.
const Vector3 kShown(1, 1, 1);
const Vector3 kHidden(0, 0, 0);

void Float(const std::string& text)
{
    FloatTips::I().FloatMsg(text, FloatTips::TipsType::Normal, FloatTips::kDefaultDisplayKey);
}

void SetScale(const Ref<Node>& node, bool shown)
{
    if (node) {
        node->SetLocalScale(shown ? kShown : kHidden);
    }
}

Ptr<cspb::PoltOption> OptionOf(const QELLoopListViewItem& item)
{
    return item.UserObjectData.As<cspb::PoltOption>();
}

bool ConditionsHold(const XCfg::StoryPlotOption& row, const Cfg::Condition*& failed)
{
    // Cleared first, so a caller never reads a condition left from an earlier check.
    failed = nullptr;
    return ConditionChecker::Check(&row.Condition, failed);
}

} // namespace

void UIChoice::OnSetInitData()
{
    // The -1 makes the next refresh see a changed banner, so new data fires the banner event even
    // when the picture is the same as before.
    m_StoryBanner = -1;
    m_Data = GetData();
}

void UIChoice::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIChoice::OnCloseClickSelf};
    // The order here is the order in which PlayWaiting pops the points.
    m_points = {V->GoCover1, V->GoCover2, V->GoCover3, V->GoCover4, V->GoCover5};
    V->ChoiceLoopList->InitListView(0, {this, &UIChoice::OnGetItemByIndex});
    V->GoProgressBg->SetActive(false);
    ShowOptionArea(false);
}

void UIChoice::ShowOptionArea(bool shown)
{
    SetScale(V->GoToggle, shown);
    SetScale(V->HintText->GetNode(), shown);
    SetScale(V->ChoiceLoopList->GetNode(), shown);
}

void UIChoice::OnRefresh()
{
    m_Data = GetData();
    if (!m_Data || !m_Data->CurPlot) {
        return;
    }
    const Ptr<XCfg::StoryPlot> plot = Cfg::RowOrNone<XCfg::StoryPlot>(m_Data->CurPlot->cfgID);
    if (!plot) {
        D::Error(" story config id:{0} not exist...", m_Data->CurPlot->cfgID);
        return;
    }
    m_StoryCfg = plot;
    V->GoToggle->SetActive(false);
    // A further refresh with the same data finds the banner unchanged and fires no second event.
    if (plot->BannerImage != m_StoryBanner) {
        m_StoryBanner = plot->BannerImage;
        EventMgr::I().FireEvent(this, TEventChoiceBannerChange{.Story = plot});
    }
    // A waiting animation runs on behind the hidden panel and still sends the choice that the player made.
    V->GoProgressBg->SetActive(false);
    ShowOptionArea(true);
    // The window's column stacks the texts by their preferred heights, so they need no placing here.
    V->TitleText->SetText(I18nUtils::ToLocalization(plot->TitleText, plot));
    ResourceMgr::LoadImage(V->ImgBanner, ToDisplayKeyAssetPath(plot->BannerImage, DisplayKeyType::Image));
    V->DescText->SetText(I18nUtils::ToLocalization(plot->StoryText, plot));
    V->HintText->SetText(I18nUtils::ToLocalization(plot->NoticeText, plot));
    V->ChoiceLoopList->SetListItemCount(static_cast<int>(m_Data->CurPlot->options.size()), true, true);
    SetToggle();
    // Data marked as coming back from a mini-game sends the stored option right away, with no tap
    // from the player.
    if (const Ptr<UIChoiceDataExt>& ext = m_Data->DataExt; ext && ext->IsMiniGameBack) {
        RequestChoice(m_Data->StoryId, ext->OptionId, ext->StoryCfgId, ext->IsGameFail, ext->LastOptionPos);
    }
}

void UIChoice::SetToggle()
{
    // Removed on each refresh, otherwise handlers would pile up and one switch would call the
    // caller several times.
    V->Toggle->OnValueChanged.RemoveAll(this);
    if (!m_Data->OnToggleChange) {
        SetScale(V->GoToggle, false);
        return;
    }
    // Set without notifying, so the starting value doesn't reach the caller as if the player had
    // switched it.
    V->Toggle->SetIsOnWithoutNotify(m_Data->ChoiceToggleVal);
    V->Toggle->OnValueChanged.Add(this, [this](bool isOn) {
        if (m_Data && m_Data->OnToggleChange) {
            m_Data->OnToggleChange(isOn);
        }
    });
    SetScale(V->GoToggle, true);
    V->TextLabel->SetText(LocalizationMgr::Get(m_Data->ChoiceToggleText));
}

Ref<QELLoopListViewItem> UIChoice::OnGetItemByIndex(QELLoopListView& list, int index)
{
    if (!m_Data || !m_Data->CurPlot || index < 0 || index >= static_cast<int>(m_Data->CurPlot->options.size())) {
        return nullptr;
    }
    const Ref<QELLoopListViewItem> item = list.NewListViewItem("ChoiceItem");
    if (!item) {
        return nullptr;
    }
    // Items are reused by the list, so the flag lets each get its click listener only once. A
    // second one would handle a tap twice.
    if (!item->IsInitHandlerCalled) {
        item->IsInitHandlerCalled = true;
        UIHelper::AddListener(item->GetNode(), EventTriggerType::Click, {this, &UIChoice::OnItemClick});
    }
    FillItem(*item, m_Data->CurPlot->options.at(index));
    return item;
}

void UIChoice::FillItem(QELLoopListViewItem& item, const Ptr<cspb::PoltOption>& option)
{
    const Ref<Node>& node = item.GetNode();
    const Ptr<XCfg::StoryPlotOption> row = option ? Cfg::RowOrNone<XCfg::StoryPlotOption>(option->cfgID) : nullptr;
    // OnItemClick, OnShown and TryGetFocusListItemById read the option back from here, so it must
    // change whenever the item is filled anew.
    item.UserObjectData = option;
    if (!row) {
        SetCostParts(node, 0);
        return;
    }
    const Ptr<XCfg::Delivery> delivery = row->Type == XCfg::StoryPlotOptionType::I().Deliver()
                                             ? Cfg::RowOrNone<XCfg::Delivery>(option->externalGameID)
                                             : nullptr;
    if (row->Type == XCfg::StoryPlotOptionType::I().Deliver()) {
        item.UserIntData1 = option->externalGameID;
    }
    if (delivery && !delivery->Cost.empty()) {
        const int count = static_cast<int>(delivery->Cost.size());
        SetCostParts(node, count);
        const XCfg::AssetCost& first = delivery->Cost.front();
        if (const Ptr<XCfg::Asset> asset = ConfigUtil::GetAssetConfig(first.Id).first) {
            UIHelper::SetImage(node, "CostImage", ToDisplayKeyAssetPath(asset->Displaykey, DisplayKeyType::Icon));
        }
        // The sign is flipped for display: a Val of -1500 is formatted as 1500.
        UIHelper::SetText(node, "CostText", QEL::Common::FormatNumberThousands(-first.Val));
        // Only a delivery with several costs needs the popup. UserIntData2 marks that the listener
        // is on, since a reused item comes through here again.
        if (count > 1 && item.UserIntData2 == 0) {
            item.UserIntData2 = 1;
            UIHelper::AddListener(node, EventTriggerType::Click, "CostMenuClick", {this, &UIChoice::OnCostMenuClick});
        }
    } else {
        SetCostParts(node, 0);
    }
    UIHelper::SetText(node, "DescText", I18nUtils::ToLocalization(row->OptionText, row));
    const Cfg::Condition* failed = nullptr;
    // Greys the item by the same two tests with which OnItemClick turns a tap down.
    UIHelper::SetItemGrey(node, option->isUseLess || !ConditionsHold(*row, failed));
}

void UIChoice::SetCostParts(const Ref<Node>& item, int count)
{
    // One cost shows the image and amount; two or more add the menu part, as FillItem writes only
    // the first cost into the item. With 0, all three are hidden.
    SetScale(item->Find("CostMenuClick"), count >= 2);
    SetScale(item->Find("CostImage"), count >= 1);
    SetScale(item->Find("CostText"), count >= 1);
}

void UIChoice::OnCostMenuClick(const Ref<Node>& node, PointerData& /*data*/)
{
    // The click comes from a part inside the item, so walk up the parents to the node with the
    // list item, which holds the delivery id.
    Ref<Node> itemNode = node;
    while (itemNode && !itemNode->GetComponent<QELLoopListViewItem>()) {
        itemNode = itemNode->Parent();
    }
    if (!itemNode) {
        return;
    }
    if (!m_CostPopup) {
        m_CostPopup = UIContainer::CreatContainer<CostPopup>(V->CostPopupRoot);
        m_CostPopup->SetEnable(true);
    }
    m_CostPopup->ShowCostPopup(itemNode->GetComponent<QELLoopListViewItem>()->UserIntData1,
                               node->GetComponent<RectTransform>());
}

void UIChoice::OnItemClick(const Ref<Node>& node, PointerData& /*data*/)
{
    const Ref<QELLoopListViewItem> item = node->GetComponent<QELLoopListViewItem>();
    const Ptr<cspb::PoltOption> option = item ? OptionOf(*item) : nullptr;
    const Ptr<XCfg::StoryPlotOption> row = option ? Cfg::RowOrNone<XCfg::StoryPlotOption>(option->cfgID) : nullptr;
    if (!row || !m_Data || !m_StoryCfg) {
        return;
    }
    const Cfg::Condition* failed = nullptr;
    // Conditions come before the useless flag, so an option that fails on both floats the
    // condition's text.
    if (!ConditionsHold(*row, failed)) {
        Float(ConditionChecker::ConditionDesc(failed));
        return;
    }
    if (option->isUseLess) {
        Float(I18nUtils::ToLocalization(row->UseLessTip, row));
        return;
    }
    const XCfg::StoryPlotOptionType& kinds = XCfg::StoryPlotOptionType::I();
    const Vector3 position = node->Position();
    // A finished mini-game option isn't played again; it goes on to RequestChoice like a plain
    // one.
    if (row->Type == kinds.MiniGame() && !option->isFinish) {
        const Ptr<UIChoiceDataExt> ext = New<UIChoiceDataExt>();
        ext->IsMiniGameBack = true;
        ext->OptionId = option->cfgID;
        ext->StoryCfgId = m_StoryCfg->Id;
        ext->LastOptionPos = position;
        // Must be set before the jump: the game's callback builds the choice from this extension,
        // and without it the option id would be 0.
        m_Data->DataExt = ext;
        ChoiceMgr::I().JumpToMiniGame(option->externalGameID, m_Data);
        EventMgr::I().FireEvent(this, TEventUIChoiceOptionClick{.Option = row});
        OnCloseClickSelf();
        return;
    }
    if (row->Type == kinds.Deliver()) {
        std::vector<std::int64_t> missing;
        if (const Ptr<XCfg::Delivery> delivery = Cfg::RowOrNone<XCfg::Delivery>(option->externalGameID)) {
            AssetCostUtil::GetNoEnoughAssetIds(delivery->Cost, missing);
        }
        if (!missing.empty()) {
            for (const std::int64_t id : missing) {
                const Ptr<XCfg::Asset> asset = ConfigUtil::GetAssetConfig(id).first;
                Float("资源不足，需要" + (asset ? I18nUtils::ToLocalization(asset->ShowName, asset) : std::string()));
            }
            EventMgr::I().FireEvent(this, TEventUIChoiceOptionClick{.Option = row});
            return;
        }
    }
    RequestChoice(m_Data->StoryId, option->cfgID, m_StoryCfg->Id, false, position);
    EventMgr::I().FireEvent(this, TEventUIChoiceOptionClick{.Option = row});
}

void UIChoice::RequestChoice(std::int64_t storyId, std::int32_t optionId, std::int32_t plotId, bool isFail,
                             Vector3 position)
{
    const Ptr<XCfg::StoryPlotOption> row = Cfg::RowOrNone<XCfg::StoryPlotOption>(optionId);
    const std::string waiting = row ? I18nUtils::ToLocalization(row->ProcessingText, row) : std::string();
    // No processing text means no wait, so the choice goes out in the same call. A missing row is
    // treated alike.
    if (!row || row->ProcessingText.Id.empty()) {
        MakeChoice(storyId, optionId, plotId, isFail, position);
        return;
    }
    ShowOptionArea(false);
    V->GoProgressBg->SetActive(true);
    // The values are captured by copy, because a refresh may swap m_Data before the points have
    // finished, and the choice must still be the one tapped.
    PlayWaiting(waiting, {this, [this, storyId, optionId, plotId, isFail, position] {
                              MakeChoice(storyId, optionId, plotId, isFail, position);
                          }});
}

void UIChoice::MakeChoice(std::int64_t storyId, std::int32_t optionId, std::int32_t plotId, bool isFail,
                          Vector3 position)
{
    ChoiceMgr::MakeChoiceData choice;
    choice.StoryId = storyId;
    choice.OptionId = optionId;
    choice.StoryCfgId = plotId;
    choice.IsGameFail = isFail;
    choice.StartPos = position;
    ChoiceMgr::I().StoryMakeChoice(choice);
}

void UIChoice::PlayWaiting(const std::string& text, Action<> onEnd)
{
    V->ProgressText->SetText(text);
    // Stops an earlier run first, as two sequences would scale the same points at once.
    KillSequence();
    const ChoiceConfig& config = SingletonConfig<ChoiceConfig>::OrDefaults();
    m_Sequence = engine::Tweens::Sequence();
    for (const Ref<Node>& point : m_points) {
        if (!point) {
            continue;
        }
        // Takes effect while the sequence is being built, so the points are hidden before the
        // first one pops.
        point->SetLocalScale(kHidden);
        // Appended steps run one after another. With the default settings each point takes 0.05 +
        // 0.2 = 0.25 s, so five points delay the choice by 1.25 s.
        m_Sequence->AppendInterval(config.OnePointPopDelayTime);
        const Ref<engine::Tween> pop = engine::Tweens::Scale(point, kShown, config.OnePointPopTime);
        pop->SetEase(config.OnePointPopTweenType);
        m_Sequence->Append(pop);
    }
    m_Sequence->AppendCallback(std::move(onEnd));
}

void UIChoice::KillSequence()
{
    if (m_Sequence) {
        m_Sequence->Kill();
    }
    m_Sequence = nullptr;
}

Ref<RectTransform> UIChoice::TryGetFocusListItemById(const std::string& /*listPath*/, int id)
{
    if (!V) {
        return nullptr;
    }
    // Only items now on display are searched, so an option scrolled out of view gives null. The id
    // is the option's config id.
    for (const Ref<QELLoopListViewItem>& item : V->ChoiceLoopList->ShownItems()) {
        if (const Ptr<cspb::PoltOption> option = item ? OptionOf(*item) : nullptr; option && option->cfgID == id) {
            return item->GetNode()->GetComponent<RectTransform>();
        }
    }
    return nullptr;
}

void UIChoice::OnShown()
{
    // A button takes its full size back whenever its window is shown again, so the items hide their unused cost parts
    // once more.
    V->ChoiceLoopList->RefreshAllItemData(
        Action<QELLoopListViewItem&>{this, [this](QELLoopListViewItem& item) { FillItem(item, OptionOf(item)); }});
    EventMgr::I().FireEvent(this, TEventUIChoice{.IsShown = true});
}

void UIChoice::OnHidden()
{
    if (m_CostPopup) {
        m_CostPopup->SetEnable(false);
    }
    EventMgr::I().FireEvent(this, TEventUIChoice{.IsShown = false});
}

void UIChoice::OnDestroyed()
{
    // The waiting callback uses this window, so the animation is stopped before the members are
    // let go.
    KillSequence();
    m_Data = nullptr;
    m_StoryCfg = nullptr;
    m_points = {};
    m_CostPopup = nullptr;
}

void ChoiceConfig::RegisterType()
{
    // Binds each setting to the name by which reflection knows it; a new setting needs its own
    // Field line here.
    Reflect<ChoiceConfig, Asset>("ChoiceConfig")
        .Field("OnePointPopTime", &ChoiceConfig::OnePointPopTime)
        .Field("OnePointPopTweenType", &ChoiceConfig::OnePointPopTweenType)
        .Field("OnePointPopDelayTime", &ChoiceConfig::OnePointPopDelayTime);
}

} // namespace Q7::ScriptGame::Choice

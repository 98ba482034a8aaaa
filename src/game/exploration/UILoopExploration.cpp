/*
 * Runs the window of a loop point, where the player picks one of four depths and sends a team
 * there. A refresh stores the unit, then fills the texts, the depth rows and the confirm button
 * from it. The rows draw their own selection and report clicks through callbacks; the window keeps
 * the chosen depth and deselects the other rows. The button's state number is fixed during the
 * refresh, and the click handler acts on that stored state and team without testing the point
 * again.
 */
#include "game/exploration/UILoopExploration.h"

#include "config/store/RowOrNone.h"
#include "config/tables/buildings.h"
#include "config/tables/constants.h"
#include "config/tables/exploration.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/time/DurationFormat.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/building/LBuildingKinds.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationPackageCont.h"
#include "game/exploration/ExplorationPointLock.h"
#include "game/exploration/ExplorationTips.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/exploration.h"

namespace Q7::ScriptGame::Exploration {

// ---- A depth

LoopExplorationDepthItem::LoopExplorationDepthItem(const Ref<Node>& root)
    : V(BindView<LoopExplorationDepthItemView>(root))
{
    V->OnDepthBtnClick = {this, &LoopExplorationDepthItem::OnDepthBtnClick};
    V->OnHintBtnClick = {this, &LoopExplorationDepthItem::OnHintBtnClick};
    // Puts the three markers in line with m_IsSelected before the first SetData, whatever the
    // prefab shows.
    SetDepthSelect(false);
}

// Can be called again on the same row: each call replaces the lock, the texts and both callbacks.
// The lock is decided by the caller; unlockLevel only feeds the tip.
void LoopExplorationDepthItem::SetData(
    int level, bool isDefault, bool isUnLockItem, int unlockLevel,
    std::function<void(std::vector<PackageItemInfo>, Ref<RectTransform>)> showHintClick,
    std::function<void(int)> selectLevelClick)
{
    m_Level = level;
    m_UnlockLevel = unlockLevel;
    m_IsUnlocked = isUnLockItem;
    SetItemLock(!isUnLockItem);
    m_ShowHintClick = std::move(showHintClick);
    m_SelectDepthClick = std::move(selectLevelClick);
    m_HungUpData = Cfg::RowOrNone<XCfg::ExplorationHangup>(level);
    // Without a row for this depth the two texts stay as they were, and OnHintBtnClick does
    // nothing.
    if (m_HungUpData) {
        V->m_DepthMi->SetText(std::to_string(m_HungUpData->Name));
        // Time is in milliseconds: 5400000 becomes 5400 seconds, shown as an hour and a half.
        V->m_UseTime->SetText(QEL::SCommon::Seconds2DHM(m_HungUpData->Time / 1000));
    }
    // Marks the row without calling m_SelectDepthClick, so the window has to set its own chosen
    // depth to match.
    SetDepthSelect(isDefault);
}

void LoopExplorationDepthItem::SetDepthSelect(bool isSelect)
{
    m_IsSelected = isSelect;
    V->m_SelectBgImg->SetActive(isSelect);
    V->m_SelectAnchorImg->SetActive(isSelect);
    V->m_SelectRight->SetActive(isSelect);
}

// Passes isOn straight on, so true would select the row. Locked rows are left alone.
void LoopExplorationDepthItem::SetDeselect(bool isOn)
{
    if (m_IsUnlocked) {
        SetDepthSelect(isOn);
    }
}

// Changes only what is shown and clickable; m_IsUnlocked, which the depth button tests, is written
// by SetData.
void LoopExplorationDepthItem::SetItemLock(bool isShowLock)
{
    // The handler is assigned, not added, so a row that is set again and again still gives one tip per click.
    V->m_LockBtn = isShowLock ? PointerHandler{this, &LoopExplorationDepthItem::OnLockBtnClick} : PointerHandler{};
    V->m_LockImg->SetActive(isShowLock);
    V->m_LockBtnNode->SetActive(isShowLock);
}

void LoopExplorationDepthItem::OnLockBtnClick()
{
    LockTip();
}

void LoopExplorationDepthItem::LockTip() const
{
    Tip(QEL::LocalizationMgr::Format("LC_EXPLORE_exploration_confirm_tip_05", m_UnlockLevel));
}

void LoopExplorationDepthItem::OnDepthBtnClick()
{
    // A locked row answers with the tip and never reaches the callback, so the window's chosen
    // depth can't become a locked one through a click.
    if (!m_IsUnlocked) {
        LockTip();
        return;
    }
    // The row marks itself first; the window's callback then clears the others and skips this one
    // by its level.
    SetDepthSelect(true);
    if (m_SelectDepthClick) {
        m_SelectDepthClick(m_Level);
    }
}

void LoopExplorationDepthItem::OnHintBtnClick()
{
    if (m_ShowHintClick && m_HungUpData) {
        m_ShowHintClick(ExplorationMgr::GetPackageRewardList(m_HungUpData->Reward),
                        V->m_hintTran->GetComponent<RectTransform>());
    }
}

// ---- The window

UILoopExploration::UILoopExploration()
{
    m_WndType = WndType::PopUp;
    // Registered here so that ShowRewardPopup can fetch it by type.
    RegisterContainer<ExplorationPackageCont>("windowRoot/Body");
}

void UILoopExploration::OnLoad()
{
    // The order matters: entry i becomes depth i + 1 in SetLoopExplorationDiveDepth.
    const std::array<Ref<Node>, 4> roots{V->GoDepth1, V->GoDepth2, V->GoDepth3, V->GoDepth4};
    for (size_t i = 0; i < roots.size(); ++i) {
        m_DepthItems[i] = New<LoopExplorationDepthItem>(roots[i]);
    }
    V->OnokButtonClick = {this, &UILoopExploration::OnokButtonClick};
    V->OnCloseBtnClick = {this, &UILoopExploration::OnCloseClickSelf};
}

void UILoopExploration::OnRefresh()
{
    const Ptr<UILoopExplorationData> data = GetData();
    m_ExplationUnitData = data ? data->unit : nullptr;
    // The three steps below use the unit without a null check, so they must not run without one.
    if (!m_ExplationUnitData) {
        return;
    }
    SetLoopExplorationInfo();
    SetLoopExplorationDiveDepth();
    SetLoopExplorationBtn();
}

void UILoopExploration::OnDestroyed()
{
    m_DepthItems = {};
    m_ExplationUnitData = nullptr;
}

void UILoopExploration::SetLoopExplorationInfo()
{
    const int32_t id = m_ExplationUnitData->unitCfgID;
    const Ptr<XCfg::ExplorationUnit> row = id > 0 ? Cfg::RowOrNone<XCfg::ExplorationUnit>(id) : nullptr;
    if (!row) {
        // Logs the unit's ID and leaves title, text and banner untouched; the refresh still goes
        // on to the depths and the button.
        D::I().Error("挂机点:{0}不能是未知探索点，请找策划", m_ExplationUnitData->unitID);
        return;
    }
    V->Title->SetText(QEL::LocalizationMgr::Get(row->Name.Id));
    V->Desc->SetText(QEL::LocalizationMgr::Get(row->Desc.Id));
    QEL::ResourceMgr::LoadImage(V->ImgBanner, QEL::ToDisplayKeyAssetPath(row->Displaykey, QEL::DisplayKeyType::Image));
}

// A depth opens once the hut's level reaches its entry in the unlock list. With entries 1, 3, 5, 8
// and a hut of level 4, depths 1 and 2 are open, while 3 and 4 are locked and name levels 5 and 8
// in their tips.
void UILoopExploration::SetLoopExplorationDiveDepth()
{
    const Ptr<City::LCityExploration> hut =
        City::CityEntityMgr::I().OneLCityBuilding<City::LCityExploration>(XCfg::BuildingIDType::ExploreHut);
    // No hut counts as level 0, which locks each depth whose entry is 1 or more.
    const int level = hut ? hut->Level() : 0;
    const std::vector<int32_t>& unlocks = XCfg::ConstCommon::I().ExplorationHangupUnlock();
    // Bounded by both sizes; rows beyond a shorter unlock list are not set.
    for (size_t i = 0; i < m_DepthItems.size() && i < unlocks.size(); ++i) {
        if (i == 0) {
            // Goes with isDefault for the first row. Without it a refresh would show depth 1 as
            // selected but send the depth picked before.
            m_CurHangupLevel = 1;
        }
        m_DepthItems[i]->SetData(
            static_cast<int>(i) + 1, i == 0, level >= unlocks[i], unlocks[i],
            [this](std::vector<PackageItemInfo> items, Ref<RectTransform> at) {
                ShowRewardPopup(std::move(items), at);
            },
            [this](int depth) { OnDepthItemClick(depth); });
    }
}

void UILoopExploration::SetLoopExplorationBtn()
{
    if (const std::optional<int> locked =
            ShowPointLock(m_ExplationUnitData->posCfgID, *V->OkButtonText, *V->UnlockText)) {
        // The lock's own code is kept so that OnokButtonClick can hand it to AnswerPointLock.
        m_BtnState = *locked;
        return;
    }
    // May still be visible from a refresh that found the point locked.
    V->UnlockText->GetNode()->SetActive(false);
    const auto [team, error, seconds] = ExplorationMapMgr::I().ChooseSatisfyTeam(m_ExplationUnitData->unitID);
    m_CurChooseTeamIndex = team;
    m_ChooseTeamError = error;
    V->OkButtonText->SetText(QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_pop_desc"));
    // State 2 is set even when no team fits; the click then explains why through
    // m_ChooseTeamError.
    m_BtnState = 2;
}

void UILoopExploration::ShowRewardPopup(std::vector<PackageItemInfo> packageItems, const Ref<RectTransform>& parentTran)
{
    if (const Ptr<ExplorationPackageCont> package = Container<ExplorationPackageCont>()) {
        package->ShowRewardPopUp(std::move(packageItems), parentTran, false);
    }
}

// Picking depth 3 after depth 1 stores 3 and deselects rows 1, 2 and 4; row 3 has already marked
// itself.
void UILoopExploration::OnDepthItemClick(int level)
{
    m_CurHangupLevel = level;
    for (const Ptr<LoopExplorationDepthItem>& item : m_DepthItems) {
        if (item && item->Level() != level) {
            item->SetDeselect(false);
        }
    }
}

void UILoopExploration::OnokButtonClick()
{
    switch (m_BtnState) {
    case 2:
        // Team indexes start at 1, so anything lower means none was found. The window stays open
        // after the tip.
        if (m_CurChooseTeamIndex < 1) {
            TipTeamChoiceError(m_ChooseTeamError);
            return;
        }
        {
            cspb::StartExploreReq request;
            request.unitID = m_ExplationUnitData->unitID;
            request.troopIndex = m_CurChooseTeamIndex;
            request.hangupLevel = m_CurHangupLevel;
            MessageMgr::Send(request, false);
        }
        // Closes right after sending, without waiting for the server's answer.
        OnCloseClickSelf();
        break;
    default:
        AnswerPointLock(m_BtnState, [this] { OnCloseClickSelf(); });
        break;
    }
}

} // namespace Q7::ScriptGame::Exploration

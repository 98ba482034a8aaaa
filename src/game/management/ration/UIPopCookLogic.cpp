/*
 * Turns the slider position of the cook pop-up into batches, material costs and a cooking time,
 * and sends the cooking request. FreshAll reads the ration data and material stocks, then sets the
 * title, icons and slider range. The amount buttons move the slider instead of storing an amount,
 * so changes meet in OnSliderValueChange, which caps the amount, keeps it and rewrites the texts.
 * Confirming turns the kept amount into batches, requests them and hides the window.
 */
#include "game/management/ration/UIPopCookLogic.h"

#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/common.h"
#include "config/tables/constants.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/text/NumberFormat.h"
#include "core/time/TimeUtil.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/management/LRationCenterMgr.h"
#include "game/management/ration/RationViews.h"
#include "game/management/ration/UIPopCook.h"
#include "protocol/messages/city.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace Q7::ScriptGame {
namespace {

/// The first two materials of a batch; a batch may need only one.
std::optional<XCfg::AssetCost> Material(std::size_t index)
{
    // The optional holds a copy of the cost, so it outlives this local vector. An index past the
    // end gives an empty optional, which callers take as no such material.
    const std::vector<XCfg::AssetCost> costs = XCfg::ConstCity::I().CookFoodCost();
    return index < costs.size() ? std::optional(costs[index]) : std::nullopt;
}

std::int64_t Held(std::int64_t id)
{
    return PlayerAssetMgr::I().GetPlayerRssNum(id);
}

/// Batches that the held material allows; as many as wanted without the material, none for a cost of 0.
std::int64_t BatchesOf(const std::optional<XCfg::AssetCost>& cost)
{
    if (!cost) {
        // The largest number drops out of the std::min in FreshData, so with one material the
        // other alone decides.
        return std::numeric_limits<std::int32_t>::max();
    }
    // Whole batches only: 250 held at a cost of 40 allow 6. The test for 0 also keeps the division
    // from failing.
    return cost->Val == 0 ? 0 : Held(cost->Id) / cost->Val;
}

// Gives needed and held amounts: a cost of 40 for 3 batches with 250 in stock puts 120 before the
// slash and 250 after it. The cost is read without a test, so the caller must have checked that
// the material exists.
std::string MaterialText(const std::optional<XCfg::AssetCost>& cost, std::int64_t batches)
{
    return Format("{0}/{1}", Common::FormatNumberThousands(cost->Val * batches), Held(cost->Id));
}

std::string MaterialIcon(const XCfg::AssetCost& cost)
{
    XCfg::Rss::Container& rss = XCfg::Rss::I();
    // An asset id without a row in the table gives an empty path instead of a failed lookup.
    return rss.Contains(cost.Id) ? ToDisplayKeyAssetPath(rss.Get(cost.Id)->Displaykey) : std::string();
}

std::int32_t PortionsOfBatch()
{
    return XCfg::ConstCity::I().CookFoodNum();
}

} // namespace

// The view is used at once, so it must not be null and its streams must already exist. The
// subscriptions are made here and not in OnShown, and OnHidden disposes of them for good.
UIPopCookLogic::UIPopCookLogic(IUIPopCookView* view) : m_View(view)
{
    view->OnSliderValueChange().Subscribe(this, &UIPopCookLogic::OnSliderValueChange).AddTo(m_Disposables);
    view->OnSureBtnClick().Subscribe(this, &UIPopCookLogic::OnSureBtnClick).AddTo(m_Disposables);
    view->OnMaxBtnClick().Subscribe(this, &UIPopCookLogic::OnMaxBtnClick).AddTo(m_Disposables);
    view->OnAutoCookBtnClick().Subscribe(this, &UIPopCookLogic::OnAutoCookBtnClick).AddTo(m_Disposables);
    view->OnAddBtnClick().Subscribe(this, &UIPopCookLogic::OnAddBtnClick).AddTo(m_Disposables);
    view->OnRemoveBtnClick().Subscribe(this, &UIPopCookLogic::OnRemoveBtnClick).AddTo(m_Disposables);
}

void UIPopCookLogic::OnShown()
{
    UIWndCtr::OnShown();
    FreshAll();
}

void UIPopCookLogic::OnHidden()
{
    m_Disposables.Dispose();
    UIWndCtr::OnHidden();
}

void UIPopCookLogic::OnDestroyed()
{
    m_Disposables.Dispose();
    UIWndCtr::OnDestroyed();
    // Cleared last; FreshAll, FreshTitle and OnSliderValueChange test it and return if they are
    // still called afterwards.
    m_View = nullptr;
}

void UIPopCookLogic::OnRegisterEvents()
{
    // New ration data rebuilds the whole pop-up, which also puts the chosen amount back to 0. A
    // change of assets rewrites the title and leaves the slider where the player put it.
    EventMgr::I().RegisterEvent<TEventOnRationDataChange>(this, &UIPopCookLogic::FreshAll);
    EventMgr::I().RegisterEvent<TEventPlayerAssetChange>(this, &UIPopCookLogic::FreshTitle);
}

void UIPopCookLogic::OnUnRegisterEvents()
{
    EventMgr::I().UnregisterEvent(this);
}

void UIPopCookLogic::FreshAll()
{
    if (!m_View || !LRationCenterMgr::I().GetRationData()) {
        return;
    }
    // Must run first: the title shows the limit read here, and the slider handler caps the amount
    // with the material maximum worked out here.
    FreshData();
    FreshTitle();
    FreshStatic();
    FreshSlider();
}

void UIPopCookLogic::FreshData()
{
    m_FoodLimitNum = static_cast<std::int32_t>(LRationCenterMgr::I().GetRationData()->maxFoodNum);
    // The scarcer material decides: with 6 batches from the first, 4 from the second and 10
    // portions a batch, the maximum is 40 portions. The ration data must be present, which
    // FreshAll has checked.
    const std::int64_t batches = std::min(BatchesOf(Material(0)), BatchesOf(Material(1)));
    m_MatCookMaxFoodNum = static_cast<std::int32_t>(batches) * PortionsOfBatch();
}

void UIPopCookLogic::FreshTitle()
{
    if (!m_View) {
        return;
    }
    // Read again on each call, because the asset event comes here directly without passing through
    // FreshData.
    m_CurFoodNum = static_cast<std::int32_t>(Held(XCfg::RssIDType::RssIDFood));
    m_View->SetTitleTxt(LocalizationMgr::Get("LC_MENU_food_ration_food_stock") +
                        Format("{0}/{1}", m_CurFoodNum, m_FoodLimitNum));
}

void UIPopCookLogic::FreshStatic()
{
    if (const std::optional<XCfg::AssetCost> first = Material(0)) {
        m_View->SetRss1Icon(MaterialIcon(*first));
    }
    if (const std::optional<XCfg::AssetCost> second = Material(1)) {
        m_View->SetRss2Icon(MaterialIcon(*second));
    }
    m_View->SetToggle(LRationCenterMgr::I().GetRationData()->isAutoCooking);
}

void UIPopCookLogic::FreshSlider()
{
    const Ptr<cspb::DistributionCenterInfo>& ration = LRationCenterMgr::I().GetRationData();
    const auto cooking = static_cast<std::int32_t>(ration->cookMaxFoodNum);
    const auto capacity = static_cast<std::int32_t>(ration->maxFoodNum);
    m_View->SetProgressBarMax(capacity);
    // The slider offers the room left beside the food already cooking: a capacity of 500 with 120
    // cooking gives 0 to 380. The inner std::max keeps the upper bound of std::clamp from falling
    // below its lower one, which would be undefined for a negative capacity.
    m_View->SetSliderMinMax(0, std::clamp(capacity - cooking, 0, std::max(capacity, 0)));
    m_View->SetProgressBarValue(cooking);
    m_View->SetSliderValueByCallBack(0);
    // A slider that stood at 0 already reports nothing; the amount must be 0 all the same, not the -1 of a pop-up
    // that has chosen nothing yet.
    OnSliderValueChange(0);
}

void UIPopCookLogic::OnSliderValueChange(std::int32_t value)
{
    if (!m_View) {
        return;
    }
    // Beyond the materials the slider is pulled back and the method goes on with the capped value,
    // so the texts below match the slider without a second pass.
    if (value > m_MatCookMaxFoodNum) {
        m_View->SetSliderValue(m_MatCookMaxFoodNum);
        value = m_MatCookMaxFoodNum;
    }
    // True only when the amount passes between zero and non-zero. The initial -1 counts as
    // non-zero, so the first call with 0 hides the tip.
    if ((m_SelectNewAddFoodNum == 0) != (value == 0)) {
        m_View->SetTipActive(value != 0);
    }
    m_SelectNewAddFoodNum = value;
    m_View->SetTipTxt(Common::FormatNumberThousands(value));
    const std::int32_t portions = PortionsOfBatch();
    // Whole batches only: 25 portions at 10 a batch count as 2, the same number that
    // OnSureBtnClick would request.
    const std::int64_t batches = portions == 0 ? 0 : value / portions;
    if (const std::optional<XCfg::AssetCost> first = Material(0)) {
        m_View->SetRss1Txt(MaterialText(first, batches));
    }
    if (const std::optional<XCfg::AssetCost> second = Material(1)) {
        m_View->SetRss2Txt(MaterialText(second, batches));
    }
    // The rounds are multiplied before the division, so that no part of an interval is dropped per
    // round: 3 rounds of 1500 make 4500 before it is divided by 1000.
    m_View->SetTimeTxt(TimeUtil::FormatTimeHms(RoundsOf(batches) * XCfg::ConstCity::I().CookInterval() / 1000));
}

std::int64_t UIPopCookLogic::RoundsOf(std::int64_t batches)
{
    // The cooks work side by side: the kitchen cooks `cookSpeed` portions, a batch for each cook, in every interval;
    // one batch an interval overstated the time as soon as two cooks worked.
    const Ptr<cspb::DistributionCenterInfo>& ration = LRationCenterMgr::I().GetRationData();
    const std::int32_t portions = PortionsOfBatch();
    const std::int64_t cooks = ration && portions > 0 ? ration->cookSpeed / portions : 0;
    // Rounds up, since a partly filled round still takes a full interval: a cookSpeed of 30 at 10
    // portions a batch means 3 cooks, and 7 batches take (7 + 2) / 3 = 3 rounds.
    return cooks > 0 ? (batches + cooks - 1) / cooks : batches;
}

void UIPopCookLogic::OnAddBtnClick()
{
    // Steps by one batch. The sum is not stored here; it comes back through OnSliderValueChange,
    // which caps it to the materials.
    m_View->SetSliderValueByCallBack(m_SelectNewAddFoodNum + PortionsOfBatch());
}

void UIPopCookLogic::OnRemoveBtnClick()
{
    // Stops at 0: taking a batch of 10 from 5 portions gives 0, not -5.
    m_View->SetSliderValueByCallBack(std::max(0, m_SelectNewAddFoodNum - PortionsOfBatch()));
}

void UIPopCookLogic::OnMaxBtnClick()
{
    m_View->SetSliderValueByCallBack(std::min(m_MatCookMaxFoodNum, m_FoodLimitNum));
}

void UIPopCookLogic::OnSureBtnClick()
{
    const std::int32_t portions = PortionsOfBatch();
    const std::int64_t batches = portions == 0 ? 0 : m_SelectNewAddFoodNum / portions;
    // Nothing is requested for less than a batch, nor for the initial -1, but the window closes in
    // either case.
    if (batches > 0) {
        LRationCenterMgr::I().RequestCook(batches, m_IsAutoCook);
    }
    WndMgr::Hide<UIPopCook>();
}

void UIPopCookLogic::OnAutoCookBtnClick()
{
    if (const Ptr<cspb::DistributionCenterInfo>& ration = LRationCenterMgr::I().GetRationData()) {
        // Asks for the opposite of the state in the ration data and changes nothing locally; the
        // toggle is set again when the data change brings FreshAll.
        LRationCenterMgr::I().RequestRationAutoCook(!ration->isAutoCooking);
    }
}

} // namespace Q7::ScriptGame

/*
 * Shows a single decree and sends the request to publish it. The id from the opening data picks
 * the table row that OnRefresh draws and Publish checks. Publish tests the cost and the condition
 * on the spot and passes the request to LDecreeMgr, whose answer comes back to OnPublished. That
 * method closes this window and the decree list, then moves the camera to the city hall if there
 * is one.
 */
#include "game/management/decree/UIPolicyPublish.h"

#include "actors/actor/QELActor.h"
#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/policies.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/text/NumberFormat.h"
#include "core/time/DurationFormat.h"
#include "engine/scene/Node.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/RCityEntity.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/decree/LDecreeMgr.h"
#include "game/management/decree/UICityPolicy.h"
#include "game/workers/WorkerMgr.h"
#include "script/camera/CameraMgr.h"
#include "script/tips/FloatTips.h"
#include "ui/UIHelper.h"
#include "ui/widgets/buttons/ButtonScale.h"
#include "ui/window/WndMgr.h"

#include <optional>

namespace Q7::ScriptGame {
namespace {

int SickWorkerNum()
{
    return Worker::WorkerMgr::I().GetSickWorkerNum();
}

/// The ration centre is the city hall; none while the city has no hall on screen.
std::optional<Vector3> CityHallPosition()
{
    const Ptr<City::RCityEntity> hall = City::CityEntityMgr::I().OneRCityBuilding(XCfg::BuildingIDType::CityHall);
    // The hall can be known without having an actor, and the position comes from the actor, so
    // both are tested.
    if (!hall || !hall->Actor) {
        return std::nullopt;
    }
    return hall->Actor->GetPosition();
}

} // namespace

UIPolicyPublish::UIPolicyPublish()
{
    m_WndType = WndType::PopUp;
    m_CacheType = UICacheType::NoCache;
}

void UIPolicyPublish::OnSetInitData()
{
    // Opening without data leaves the id as it was, which is 0 in a new window.
    if (const Ptr<UIPolicyPublishData> data = GetData()) {
        m_PolicyId = data->PolicyId;
    }
}

void UIPolicyPublish::OnLoad()
{
    OnSetInitData();
    V->OnCloseBtnClick = {this, &UIPolicyPublish::OnCloseClickSelf};
    V->OnOkButtonClick = {this, &UIPolicyPublish::Publish};
}

void UIPolicyPublish::OnRefresh()
{
    const Ptr<XCfg::Policy> row = Cfg::RowOrNone<XCfg::Policy>(m_PolicyId);
    if (!row) {
        return;
    }
    const std::string picture = ToDisplayKeyAssetPath(row->Displaykey, DisplayKeyType::Image);
    // With no path for a picture, the image already in the view stays.
    if (!picture.empty()) {
        UIHelper::SetImage(V->Picture, picture);
    }
    V->Title->SetText(I18nUtils::ToLocalization(row->Name, row));
    V->Desc->SetText(I18nUtils::ToLocalization(row->Desc, row));

    // A free decree hides the whole cost display instead of showing a zero.
    V->GoCostIcon->SetActive(!row->Cost.empty());
    V->CostIcon->GetNode()->SetActive(!row->Cost.empty());
    V->CostNum->GetNode()->SetActive(!row->Cost.empty());
    if (!row->Cost.empty()) {
        // The view has room for one cost, so the first entry is drawn; Publish checks the whole
        // list.
        const XCfg::AssetCost& cost = row->Cost.front();
        const Ptr<XCfg::Asset> asset = ConfigUtil::GetAssetConfig(cost.Id).first;
        if (asset) {
            UIHelper::SetImage(V->CostIcon, ToDisplayKeyAssetPath(asset->Displaykey, DisplayKeyType::Icon));
        }
        V->CostNum->SetText(Common::FormatNumberThousands(cost.Val));
    }
    // Cd counts milliseconds, while the formatter takes seconds: 5400000 becomes 5400, an hour and
    // a half.
    V->CdText->SetText(SCommon::Seconds2HMS(row->Cd / 1000));

    // A cure with nobody ill only looks idle; it can still be published.
    const bool idleCure = row->Typ == XCfg::PolicyType::I().MedicalServices() && SickWorkerNum() == 0;
    // The call is made in both cases, so a later refresh also takes the grey away once a worker is
    // ill.
    UIHelper::SetItemGrey(V->GoOkButton, idleCure);
}

void UIPolicyPublish::Publish()
{
    const Ptr<XCfg::Policy> row = Cfg::RowOrNone<XCfg::Policy>(m_PolicyId);
    if (!row) {
        return;
    }
    // The cost is tested first, so a player who lacks both the assets and the condition sees the
    // cost tip.
    if (!PlayerAssetMgr::I().CheckEnoughAsset(row->Cost)) {
        FloatTips::I().FloatMsg(LocalizationMgr::Get("LC_TIP_policy_cost_tip"));
        return;
    }
    const Cfg::Condition* failed = nullptr;
    if (!ConditionChecker::Check(&row->Condition, failed)) {
        FloatTips::I().FloatMsg(ConditionChecker::ConditionDesc(failed));
        return;
    }
    // The windows stay open at this point; closing them waits for OnPublished.
    RationCenter::LDecreeMgr::I().RequestPublishDecree(m_PolicyId, {this, &UIPolicyPublish::OnPublished});
}

void UIPolicyPublish::OnPublished(std::int32_t policyId)
{
    // An answer about another decree must not close this window.
    if (policyId != m_PolicyId) {
        return;
    }
    const Ptr<XCfg::Policy> row = Cfg::RowOrNone<XCfg::Policy>(policyId);
    const std::string name = row ? I18nUtils::ToLocalization(row->Name, row) : std::string();
    FloatTips::I().FloatMsg(LocalizationMgr::Format("LC_TIP_policy_release_tip", name));
    WndMgr::Hide<UIPolicyPublish>();
    WndMgr::Hide<UICityPolicy>();
    // Without a hall the camera stays where it is, but the tip has been shown and the windows are
    // closed all the same.
    if (const std::optional<Vector3> hall = CityHallPosition()) {
        CameraMgr::I().SwitchStartFocusOnByPos(*hall);
        CameraMgr::I().OnFinishedSwitch(CameraModeType::CityMap);
    }
}

} // namespace Q7::ScriptGame

/*
 * Mirrors the server's ration and cooking records and works out how long the city's food lasts.
 * Init takes the first records, creates the request messages, switches LDecreeMgr on and points
 * the HUD's food bar at this manager; from then on the two notification handlers replace the
 * records. The request methods fill message objects that exist from Init until DeInit, so they may
 * be called only between the two.
 */
#include "game/management/LRationCenterMgr.h"

#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "game/city/building/LRationCenter.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/hud/UIHudRssContainer.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/management/CanteenWorkers.h"
#include "game/management/decree/LDecreeMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"

#include <cmath>

namespace Q7::ScriptGame {

void LRationCenterMgr::Init(const Ptr<cspb::DistributionCenterInfo>& rationData,
                            const Ptr<cspb::DistributionCenterCookInfoNtf>& cookData)
{
    // Drops the handlers of an earlier Init, so that calling Init again does not leave them
    // registered twice.
    MessageMgr::UnregisterMsg(this);
    m_RationData = rationData;
    m_RationDataReq = New<cspb::DistributionCenterInfoReq>();
    m_CookingReq = New<cspb::DistributionCenterCookingReq>();
    m_RationAdjustReq = New<cspb::DistributionCenterAdjustReq>();
    m_RationCookAutoReq = New<cspb::DistributionCenterSetAutoCookReq>();
    RationCenter::LDecreeMgr::I().Register(true);
    RationCenter::LDecreeMgr::I().SetActive(true);
    MessageMgr::RegisterMsg(this, &LRationCenterMgr::OnRationDataNtf);
    m_CookData = cookData;
    MessageMgr::RegisterMsg(this, &LRationCenterMgr::OnCookDataNtf);
    // The HUD's food bar shows the hall's store and the days that it lasts.
    UIHudRssContainer::FoodRemainDays = [] { return LRationCenterMgr::I().GetFoodRemainDays(); };
    // The hall is looked up on each call, so no building is held here; without a hall the answer
    // is nullopt, not a capacity of zero.
    UIHudRssContainer::FoodStorageCapacity = []() -> std::optional<std::int64_t> {
        const Ptr<City::LRationCenter> hall =
            City::CityEntityMgr::I().OneLCityBuilding<City::LRationCenter>(XCfg::BuildingIDType::CityHall);
        return hall ? std::optional(hall->FoodStorageCapacity()) : std::nullopt;
    };
}

void LRationCenterMgr::DeInit()
{
    RationCenter::LDecreeMgr::I().UnRegister();
    MessageMgr::UnregisterMsg(this);
    m_RationData = nullptr;
    m_CookData = nullptr;
    m_RationDataReq = nullptr;
    m_CookingReq = nullptr;
    m_RationAdjustReq = nullptr;
    m_RationCookAutoReq = nullptr;
}

void LRationCenterMgr::OnRationDataNtf(const Ptr<cspb::DistributionCenterInfoNtf>& ntf)
{
    // Stored before the event goes out, so a listener that calls GetRationData already sees the
    // new record.
    m_RationData = ntf->info;
    EventMgr::I().FireEvent(nullptr, TEventOnRationDataChange{});
}

void LRationCenterMgr::OnCookDataNtf(const Ptr<cspb::DistributionCenterCookInfoNtf>& ntf)
{
    // Replaces the whole record without raising an event; readers get it from GetCookData.
    m_CookData = ntf;
}

std::int32_t LRationCenterMgr::GetFoodRemainDays() const
{
    if (!m_RationData) {
        return 0;
    }
    const auto liveDay = static_cast<std::int32_t>(m_RationData->liveDay);
    XCfg::WorkerFoodAdjust::Container& menus = XCfg::WorkerFoodAdjust::I();
    // Without a menu row the cost per worker is unknown, so nothing can be computed here.
    if (!menus.Contains(m_RationData->adjustCfgID)) {
        return liveDay;
    }
    const auto food = static_cast<float>(PlayerAssetMgr::I().GetPlayerRssNum(XCfg::RssIDType::RssIDFood));
    const auto workers = static_cast<float>(CanteenWorkers::AllWorkerNum());
    const auto cost = static_cast<float>(menus.Get(m_RationData->adjustCfgID)->FoodCost);
    const float eaten = workers * cost;
    // With nobody to feed, or rations that cost nothing, the server's count is all there is.
    if (eaten <= 0) {
        return liveDay;
    }
    // A started day counts as a whole one: 100 food for 30 workers at a cost of 2 is 100 / 60,
    // about 1.67, and gives 2. An empty store gives 0.
    return static_cast<std::int32_t>(std::ceil(food / eaten));
}

void LRationCenterMgr::RequestRationData()
{
    MessageMgr::Send(m_RationDataReq);
}

void LRationCenterMgr::RequestCook(std::int64_t cookNum, bool isAuto)
{
    // The message object is reused, so both fields are written on each call and nothing of the
    // last request remains.
    m_CookingReq->cookNum = cookNum;
    m_CookingReq->isAuto = isAuto;
    MessageMgr::Send(m_CookingReq);
}

void LRationCenterMgr::RequestRationAdjust(std::int32_t adjustCfgId)
{
    m_RationAdjustReq->adjustCfgID = adjustCfgId;
    MessageMgr::Send(m_RationAdjustReq);
}

void LRationCenterMgr::RequestRationAutoCook(bool isAuto)
{
    m_RationCookAutoReq->isAuto = isAuto;
    MessageMgr::Send(m_RationCookAutoReq);
}

} // namespace Q7::ScriptGame

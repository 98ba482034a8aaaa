/*
 * Keeps the client's picture of the canteen's meals and turns server messages into counters,
 * events and streams for the rest of the game. A meal starts through FreshStartMealData, from Init
 * or a start message; portions then move from m_CookNum to the counter through MakeFood and leave
 * it through TakeOneFood. RequestEnqueue paces the workers into their places, while the cook house
 * runs as a small state machine driven by workers arriving and leaving. Seats and tickets are
 * forwarded to the place object. Init must come before use, and DeInit returns the counters to
 * zero for the next log-in.
 */
#include "game/management/CityCanteenMgr.h"

#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/constants.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/singleton/SingletonConfig.h"
#include "core/time/TimeUtil.h"
#include "engine/loop/Time.h"
#include "engine/streams/Timers.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/management/BuildWorkerInteractionMgr.h"
#include "game/management/CanteenConfig.h"
#include "game/management/CanteenWorkers.h"
#include "game/management/CityCanteenPlace.h"
#include "game/management/CityQuery.h"
#include "game/management/LRationCenterMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"

#include <optional>

namespace Q7::ScriptGame {
namespace {

// The pause between two workers let into the meal lines.
constexpr double kEnqueuePauseSeconds = 0.5;

// The ration centre is the city hall; the canteen stands in its footprint.
std::optional<RectInt> RationCentreArea()
{
    const Ptr<City::LCityEntity> hall = City::CityEntityMgr::I().OneLCityBuilding(XCfg::BuildingIDType::CityHall);
    if (!hall) {
        return std::nullopt;
    }
    return hall->PlaceInfo.AreaRect();
}

} // namespace

// The division drops the remainder, so a configured 2500 becomes a cycle of 2 seconds. The empty
// place is created here because the forwarding methods use the pointer without a check, even
// before Init.
CityCanteenMgr::CityCanteenMgr()
    : m_CookFoodInterval(static_cast<std::int32_t>(XCfg::ConstCity::I().CookInterval() / 1000)),
      m_CityCanteenPlace(New<CityCanteenPlace>())
{}

void CityCanteenMgr::Init(const Ptr<cspb::WorkerEatingInfo>& info)
{
    // Handlers that an earlier Init may have left are removed before the same ones are registered
    // below.
    MessageMgr::UnregisterMsg(this);
    if (info) {
        FreshStartMealData(info);
        // Workers that were eating at the log-in still wait for their portions.
        if (!info->isAuto) {
            m_MealNum = info->hungryCnt;
        }
    }
    m_WorkerEatingReq = New<cspb::WorkerEatingReq>();
    m_CityCanteenPlace = New<CityCanteenPlace>();
    // Without a city hall the place stays empty and only a warning is logged; the meal and cook
    // house are still set up.
    if (const std::optional<RectInt> area = RationCentreArea()) {
        if (const Ptr<CanteenConfig> config = SingletonConfig<CanteenConfig>::I()) {
            m_CityCanteenPlace->Init(*config, *area);
        }
    } else {
        D::I().Warning("The canteen has no ration centre to stand in");
    }
    // DeInit disposes this subject, so each Init needs a new one; listeners have to subscribe
    // after Init.
    m_OnFoodNumMaxChange = {};
    MessageMgr::RegisterMsg(this, &CityCanteenMgr::OnMealStartNtf);
    MessageMgr::RegisterMsg(this, &CityCanteenMgr::OnMealEndNtf);
    MessageMgr::RegisterMsg(this, &CityCanteenMgr::OnWorkerAbnormalInfoNtf);
    CookHouseInit();
    MealStatisticInit();
}

void CityCanteenMgr::DeInit()
{
    MealStatisticDeInit();
    CookHouseDeInit();
    MessageMgr::UnregisterMsg(this);
    // A pause still running would otherwise call ReadyEnqueueAfterPause later and set
    // m_IsReadyEnqueue again after the reset below.
    m_TimerDispose.Dispose();
    m_TimerDispose = {};
    m_OnFoodNumMaxChange.Dispose();
    m_CityCanteenPlace->DeInit();
    m_MealData = nullptr;
    m_WorkerEatingReq = nullptr;
    // Replaced rather than set to null, so that the forwarding methods still have an object to ask
    // after the log-out.
    m_CityCanteenPlace = New<CityCanteenPlace>();
    // The next log-in may fall outside a meal: nothing of this one may remain.
    m_IsMealTime = false;
    m_IsReadyEnqueue = false;
    m_AllowEnqueueIndex = 0;
    m_CookNum = 0;
    m_FoodNumMax = 0;
    m_FoodNum = 0;
    m_MealNum = 0;
    m_HungryCount = 0;
    m_PutFoodBubbleId = 0;
    m_CookBubbleId = 0;
}

// Resets the pacing and sets up the portions. A manual meal with hungryCnt 5 leaves 5 in m_CookNum
// to be put out one by one. An automatic meal with 20 workers, 3 of them hungry, puts 17 on the
// counter at once and leaves m_CookNum at 0.
void CityCanteenMgr::FreshStartMealData(const Ptr<cspb::WorkerEatingInfo>& data)
{
    m_MealData = data;
    m_IsMealTime = true;
    m_IsReadyEnqueue = true;
    m_AllowEnqueueIndex = 0;
    m_CookNum = ResolveCookNum();
    if (data->isAuto) {
        // Added, not assigned: the counters are expected to be at zero here, which OnMealEndNtf
        // and DeInit see to.
        m_FoodNumMax += m_CookNum;
        m_FoodNum += m_CookNum;
        m_CookNum = 0;
    }
}

// Reads m_MealData without a check, so FreshStartMealData has to store it first. The hungry count
// is subtracted for an automatic meal, but is itself the number to cook for a manual one.
std::int32_t CityCanteenMgr::ResolveCookNum() const
{
    if (m_MealData->isAuto) {
        return CanteenWorkers::AllWorkerNum() - m_MealData->hungryCnt;
    }
    return m_MealData->hungryCnt;
}

void CityCanteenMgr::OnMealStartNtf(const cspb::WorkerEatingStartNtf& ntf)
{
    FreshStartMealData(ntf.info);
    // Fired after the state is fresh, so that listeners already read the new meal's numbers.
    EventMgr::I().FireEvent(nullptr, TEventCanteenMealStart{});
}

void CityCanteenMgr::OnMealEndNtf(const cspb::WorkerEatingEndNtf& ntf)
{
    m_MealNum = 0;
    if (m_MealData) {
        // The data outlives the meal: MealData() goes on returning it, now with the final hungry
        // count.
        m_MealData->hungryCnt = ntf.hungryCnt;
    }
    m_IsMealTime = false;
    m_FoodNumMax = 0;
    m_FoodNum = 0;
    EventMgr::I().FireEvent(nullptr, TEventCanteenMealEnd{.HungryCount = ntf.hungryCnt});
}

void CityCanteenMgr::OnWorkerAbnormalInfoNtf(const cspb::WorkerAbnormalInfoNtf& ntf)
{
    m_HungryCount = ntf.hungryCnt;
    EventMgr::I().FireEvent(nullptr, TEventCanteenHungryCntChange{});
}

bool CityCanteenMgr::MakeOneFood()
{
    // m_CookNum is 0 before Init and after DeInit, so this test also keeps the code below from
    // using m_WorkerEatingReq while it is null.
    if (m_CookNum <= 0) {
        return false;
    }
    if (PlayerAssetMgr::I().GetPlayerRssNum(XCfg::RssIDType::RssIDFood) <= 0 || !m_MealData || m_MealData->isAuto) {
        return false;
    }
    m_WorkerEatingReq->workerCnt = 1;
    // The local counters move on at once, without waiting for an answer from the server.
    MessageMgr::Send(m_WorkerEatingReq);
    MakeFood(1);
    return true;
}

// All or nothing: with 2 portions left, a num of 3 moves none. The stream publishes the maximum in
// either case.
void CityCanteenMgr::MakeFood(std::int32_t num)
{
    if (m_CookNum >= num) {
        m_CookNum -= num;
        m_FoodNumMax += num;
        m_FoodNum += num;
    }
    m_OnFoodNumMaxChange.OnNext(m_FoodNumMax);
}

bool CityCanteenMgr::TakeOneFood()
{
    if (m_FoodNum < 1) {
        return false;
    }
    --m_FoodNum;
    return true;
}

// The event follows the count after the attempt. Taking the last portion returns true and fires
// it; a request at an empty counter returns false and fires it again, so listeners must bear
// repeats.
bool CityCanteenMgr::RequestOneFoodByClient()
{
    const bool taken = TakeOneFood();
    if (m_FoodNum == 0) {
        EventMgr::I().FireEvent(nullptr, TEventOnCanteenLeftFoodEmpty{});
    }
    return taken;
}

// A true result uses up the current pause, so ask only for a worker that will really step in. With
// the index at 0, seat 0 goes in and the index becomes 1; seat 1 is refused until the pause ends.
// If another queue's seat 0 asks first then, it goes in, the index stays at 1 and seat 1 waits one
// more pause.
bool CityCanteenMgr::RequestEnqueue(std::int32_t seat)
{
    // Once the index has reached the queue length, pacing is over and neither the seat nor the
    // pause is looked at.
    if (m_AllowEnqueueIndex >= m_CityCanteenPlace->GetQueueMaxLen()) {
        return true;
    }
    // A place that was passed already (a second queue's, or one whose worker came late) goes in at the next pause's
    // end as well, where holding it until every place had gone in kept that worker outside for a whole line; only the
    // next place moves the pacing on.
    if (seat < 0 || seat > m_AllowEnqueueIndex || !m_IsReadyEnqueue) {
        return false;
    }
    m_IsReadyEnqueue = false;
    m_TimerDispose.Dispose();
    m_TimerDispose =
        engine::ObserveTimer(kEnqueuePauseSeconds).Subscribe(this, &CityCanteenMgr::ReadyEnqueueAfterPause);
    if (seat == m_AllowEnqueueIndex) {
        ++m_AllowEnqueueIndex;
    }
    return true;
}

void CityCanteenMgr::ReadyEnqueueAfterPause()
{
    m_IsReadyEnqueue = true;
}

// ---- The cook house

CookHouseState CityCanteenMgr::CookState() const
{
    return m_CookHouseStateMachine ? m_CookHouseStateMachine->CurrentState() : CookHouseState::None;
}

// Init builds a new state machine, so a subscription made earlier does not carry over to it.
engine::Observable<CookHouseState, CookHouseState> CityCanteenMgr::OnCookStateChange() const
{
    return m_CookHouseStateMachine ? m_CookHouseStateMachine->OnStateChange()
                                   : engine::Observable<CookHouseState, CookHouseState>();
}

void CityCanteenMgr::CookHouseInit()
{
    m_CookHouseStateMachine =
        StateMachine<CookHouseState>::CreateOf()
            .SetDefaultState(CookHouseState::None)
            .SetStateHandle(CookHouseState::Cooking, {this, &CityCanteenMgr::CookingHandle})
            .SetExitStateHandle(CookHouseState::Cooking, {this, &CityCanteenMgr::CookingExitHandle})
            .Build();
    // The id is looked up only here. With no city hall it stays 0 until the next Init, and
    // interaction events are compared with that.
    const std::optional<CityBuildingInfo> centre = CityQuery::FirstOfType(XCfg::BuildingIDType::CityHall);
    m_Id = centre ? centre->Id : 0;
    EventMgr::I().RegisterEvent(this, &CityCanteenMgr::OnBuildWorkerInteractionChange);
}

void CityCanteenMgr::CookHouseDeInit()
{
    // Unregistered before the machine goes, because LeaveCookHouse uses the pointer without a
    // check.
    EventMgr::I().UnregisterEvent<TEventOnBuildWorkerInteractionChange>(this);
    if (m_CookHouseStateMachine) {
        m_CookHouseStateMachine->Dispose();
        m_CookHouseStateMachine = nullptr;
    }
    m_CookFoodTime = 0;
    m_Id = 0;
}

void CityCanteenMgr::OnBuildWorkerInteractionChange(const TEventOnBuildWorkerInteractionChange& event)
{
    if (event.BuildId != m_Id) {
        return;
    }
    if (event.IsArrived) {
        ArriveCookHouse();
    } else {
        LeaveCookHouse();
    }
}

void CityCanteenMgr::ArriveCookHouse()
{
    const Ptr<cspb::DistributionCenterCookInfoNtf>& cook = LRationCenterMgr::I().GetCookData();
    // The end of cooking is compared only on an arrival. A second worker arriving while it cooks
    // changes nothing, so the running cycle keeps its time.
    if (cook && TimeUtil::GetUtcTime() < cook->lastCookTs && CookState() != CookHouseState::Cooking) {
        m_CookHouseStateMachine->ChangeState(CookHouseState::Cooking);
    }
}

void CityCanteenMgr::LeaveCookHouse()
{
    // Cooking goes on while at least one worker is still inside; this relies on the count no
    // longer including the one who left.
    if (BuildWorkerInteractionMgr::I().GetWorkerCount(m_Id) == 0) {
        m_CookHouseStateMachine->ChangeState(CookHouseState::None);
    }
}

// Adds one frame's time per call, so it must run once a frame. With an interval of 3 and frames of
// 0.5 seconds, six calls reach 3.0 and the seventh fires the event and starts again from 0,
// without adding its own frame.
void CityCanteenMgr::CookingHandle()
{
    if (m_CookFoodTime >= static_cast<float>(m_CookFoodInterval)) {
        m_CookFoodTime = 0;
        EventMgr::I().FireEvent(nullptr, TEventOnCookingFoodFinish{});
    } else {
        m_CookFoodTime += engine::Time::DeltaTime();
    }
}

// A cycle cut short is lost: the next cooking starts from zero.
void CityCanteenMgr::CookingExitHandle()
{
    m_CookFoodTime = 0;
}

// ---- The meal's statistics

void CityCanteenMgr::MealStatisticInit()
{
    m_OnMealNumChange = {};
    EventMgr::I().RegisterEvent(this, &CityCanteenMgr::OnWorkerServerStateChange);
    EventMgr::I().RegisterEvent(this, &CityCanteenMgr::OnScheduleStateChange);
}

void CityCanteenMgr::MealStatisticDeInit()
{
    EventMgr::I().UnregisterEvent<Worker::TEventWorkerServerStateChange>(this);
    EventMgr::I().UnregisterEvent<City::Event::TEventCityScheduleStateChange>(this);
    m_OnMealNumChange.Dispose();
}

void CityCanteenMgr::OnScheduleStateChange(const City::Event::TEventCityScheduleStateChange& msg)
{
    if (msg.ScheduleState != XCfg::ScheduleState::I().Eating()) {
        return;
    }
    // Counted afresh from the workers rather than adjusted, which also clears any drift from the
    // single steps in OnWorkerServerStateChange.
    m_MealNum = CanteenWorkers::EatingWorkerNum();
    m_OnMealNumChange.OnNext(m_MealNum);
}

void CityCanteenMgr::OnWorkerServerStateChange(const Worker::TEventWorkerServerStateChange& evt)
{
    // A change that the schedule made is counted by the schedule's own event.
    if (!m_IsMealTime || evt.FromScheduleStateChange) {
        return;
    }
    if (CanteenWorkers::HasLeftEating(evt.WorkerId)) {
        --m_MealNum;
        m_OnMealNumChange.OnNext(m_MealNum);
    }
}

// ---- The place's operations

Vector3 CityCanteenMgr::GetCanteenPos() const
{
    return m_CityCanteenPlace->GetCanteenPos();
}

Vector3 CityCanteenMgr::GetCanteenDoorPos() const
{
    return m_CityCanteenPlace->GetCanteenDoorPos();
}

Vector3 CityCanteenMgr::GetCanteenSeatPos(std::int32_t queue, std::int32_t seat) const
{
    return m_CityCanteenPlace->GetCanteenSeatPos(queue, seat);
}

Vector3 CityCanteenMgr::GetCanteenTicketPos(std::int32_t queue, std::int32_t ticket) const
{
    return m_CityCanteenPlace->GetCanteenTicketPos(queue, ticket);
}

// A true result means that the seat is already locked for the caller, who has to give it back with
// CanteenPutBackSeatIndex.
bool CityCanteenMgr::RequestCanteenSeatIndex(std::int32_t& queue, std::int32_t& seat)
{
    return m_CityCanteenPlace->RequestCanteenSeatIndex(queue, seat);
}

bool CityCanteenMgr::RequestCanteenLastSeatIndex(std::int32_t queue, std::int32_t from, std::int32_t& seat)
{
    return m_CityCanteenPlace->RequestCanteenLastSeatIndex(queue, from, seat);
}

bool CityCanteenMgr::RequestCanteenTicketsIndex(std::int32_t& queue, std::int32_t& ticket)
{
    return m_CityCanteenPlace->RequestCanteenTicketsIndex(queue, ticket);
}

bool CityCanteenMgr::CanteenTakeTicketsIndex(std::int32_t queue, std::int32_t ticket)
{
    return m_CityCanteenPlace->CanteenTakeTicketsIndex(queue, ticket);
}

// Both arguments are outputs: the queue passed in is overwritten, not used as a wish.
bool CityCanteenMgr::CanteenTakeLastTicketsIndex(std::int32_t& queue, std::int32_t& ticket)
{
    return m_CityCanteenPlace->CanteenTakeLastTicketsIndex(queue, ticket);
}

void CityCanteenMgr::CanteenPutBackTicketsIndex(std::int32_t queue, std::int32_t ticket)
{
    m_CityCanteenPlace->CanteenPutBackTicketsIndex(queue, ticket);
}

bool CityCanteenMgr::CanteenTakeSeatIndex(std::int32_t queue, std::int32_t seat)
{
    return m_CityCanteenPlace->CanteenTakeSeatIndex(queue, seat);
}

void CityCanteenMgr::CanteenPutBackSeatIndex(std::int32_t queue, std::int32_t seat)
{
    m_CityCanteenPlace->CanteenPutBackSeatIndex(queue, seat);
}

} // namespace Q7::ScriptGame

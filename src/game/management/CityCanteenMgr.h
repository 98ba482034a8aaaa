#pragma once

#include "base/math/Vector3.h"
#include "core/singleton/Singleton.h"
#include "core/state/StateMachine.h"
#include "engine/streams/Disposable.h"
#include "engine/streams/Subject.h"
#include "game/Fwd.h"

#include <cstdint>

namespace cspb {
class WorkerAbnormalInfoNtf;
class WorkerEatingEndNtf;
class WorkerEatingInfo;
class WorkerEatingReq;
class WorkerEatingStartNtf;
} // namespace cspb

namespace Q7::ScriptGame::City::Event {
struct TEventCityScheduleStateChange;
} // namespace Q7::ScriptGame::City::Event

namespace Q7::ScriptGame::Worker {
struct TEventWorkerServerStateChange;
} // namespace Q7::ScriptGame::Worker

namespace Q7::ScriptGame {

class CityCanteenPlace;
struct TEventOnBuildWorkerInteractionChange;

/// A meal began.
struct TEventCanteenMealStart
{};

/// A meal ended; `HungryCount` workers stayed hungry.
struct TEventCanteenMealEnd
{
    std::int32_t HungryCount = 0;
};

/// The server's count of hungry workers changed.
struct TEventCanteenHungryCntChange
{};

/// One cycle of the cook house ended.
struct TEventOnCookingFoodFinish
{};

/// A worker took the counter's last portion, or found none.
struct TEventOnCanteenLeftFoodEmpty
{};

enum class CookHouseState : std::int32_t
{
    None = 0,
    Cooking = 1,
};

/// The canteen of the ration centre: the meals that the server runs, the portions on the counter, the pacing of
/// workers into the meal lines, and the cook house that runs while a worker is inside during cooking. The layout and
/// its places are the canteen place's; the operations here of the same name forward to it. Main thread only.
///
///     if (CityCanteenMgr::I().IsMealTime() && CityCanteenMgr::I().RequestOneFoodByClient()) { TakeFood(); }
class CityCanteenMgr final : public Singleton<CityCanteenMgr>
{
public:
    CityCanteenMgr();

    /// `info` is the running meal's, none outside a meal. Needs the ration centre for the layout.
    void Init(const Ptr<cspb::WorkerEatingInfo>& info);
    /// Forgets the meal, its counters and the bubbles, so that a log-in outside a meal starts clean.
    void DeInit();

    /// The current or the last meal's; none before the first.
    const Ptr<cspb::WorkerEatingInfo>& MealData() const { return m_MealData; }
    std::int32_t HungryCount() const { return m_HungryCount; }
    bool IsMealTime() const { return m_IsMealTime; }
    /// Portions put out in this meal so far.
    std::int32_t FoodNumMax() const { return m_FoodNumMax; }
    /// Workers in the eating state of the schedule.
    std::int32_t MealNum() const { return m_MealNum; }
    std::int64_t PutFoodBubbleId() const { return m_PutFoodBubbleId; }
    std::int64_t CookBubbleId() const { return m_CookBubbleId; }
    void SetPutFoodBubbleId(std::int64_t id) { m_PutFoodBubbleId = id; }
    void SetCookBubbleId(std::int64_t id) { m_CookBubbleId = id; }
    /// Seconds into the cook house's current cycle, and the length of one.
    float CookFoodTime() const { return m_CookFoodTime; }
    std::int32_t CookFoodInterval() const { return m_CookFoodInterval; }

    CookHouseState CookState() const;
    /// (new, old) after each change of the cook house; nothing before `Init`.
    engine::Observable<CookHouseState, CookHouseState> OnCookStateChange() const;
    /// `FoodNumMax` after each portion put out by hand.
    const engine::Observable<std::int32_t>& OnFoodNumMaxChange() const { return m_OnFoodNumMaxChange; }
    /// `MealNum` when it is counted again or lowered.
    const engine::Observable<std::int32_t>& OnMealNumChange() const { return m_OnMealNumChange; }

    /// Portions on the counter, not yet taken.
    std::int32_t GetLeftFoodNum() const { return m_FoodNum; }
    /// Puts out one portion by hand and tells the server: false when none is left to put out, the player has no food,
    /// or the meal serves itself.
    bool MakeOneFood();
    /// A worker at the counter takes a portion; false when the counter is empty.
    bool RequestOneFoodByClient();
    /// Whether a worker may step into its meal place now. At a meal's start places are let in from 0 up, one at a
    /// time and half a second apart; a worker whose place was passed already goes in at the next pause's end. Once
    /// every place was let in, all may go.
    bool RequestEnqueue(std::int32_t seat);

    /// Empty outside `Init` and `DeInit`: every place is refused then.
    CityCanteenPlace& CanteenPlace() const { return *m_CityCanteenPlace; }

    // The place's operations.
    Vector3 GetCanteenPos() const;
    Vector3 GetCanteenDoorPos() const;
    Vector3 GetCanteenSeatPos(std::int32_t queue, std::int32_t seat) const;
    Vector3 GetCanteenTicketPos(std::int32_t queue, std::int32_t ticket) const;
    bool RequestCanteenSeatIndex(std::int32_t& queue, std::int32_t& seat);
    bool RequestCanteenLastSeatIndex(std::int32_t queue, std::int32_t from, std::int32_t& seat);
    bool RequestCanteenTicketsIndex(std::int32_t& queue, std::int32_t& ticket);
    bool CanteenTakeTicketsIndex(std::int32_t queue, std::int32_t ticket);
    bool CanteenTakeLastTicketsIndex(std::int32_t& queue, std::int32_t& ticket);
    void CanteenPutBackTicketsIndex(std::int32_t queue, std::int32_t ticket);
    bool CanteenTakeSeatIndex(std::int32_t queue, std::int32_t seat);
    void CanteenPutBackSeatIndex(std::int32_t queue, std::int32_t seat);

private:
    void FreshStartMealData(const Ptr<cspb::WorkerEatingInfo>& data);
    std::int32_t ResolveCookNum() const;
    void OnMealStartNtf(const cspb::WorkerEatingStartNtf& ntf);
    void OnMealEndNtf(const cspb::WorkerEatingEndNtf& ntf);
    void OnWorkerAbnormalInfoNtf(const cspb::WorkerAbnormalInfoNtf& ntf);
    void MakeFood(std::int32_t num);
    bool TakeOneFood();
    void ReadyEnqueueAfterPause();

    void CookHouseInit();
    void CookHouseDeInit();
    void OnBuildWorkerInteractionChange(const TEventOnBuildWorkerInteractionChange& event);
    void ArriveCookHouse();
    void LeaveCookHouse();
    void CookingHandle();
    void CookingExitHandle();

    void MealStatisticInit();
    void MealStatisticDeInit();
    void OnScheduleStateChange(const City::Event::TEventCityScheduleStateChange& msg);
    void OnWorkerServerStateChange(const Worker::TEventWorkerServerStateChange& evt);

    Ptr<QEL::StateMachine<CookHouseState>> m_CookHouseStateMachine;
    std::int32_t m_CookFoodInterval = 0;
    float m_CookFoodTime = 0;
    std::int64_t m_Id = 0;
    std::int64_t m_CookBubbleId = 0;
    Ptr<cspb::WorkerEatingInfo> m_MealData;
    std::int32_t m_HungryCount = 0;
    bool m_IsMealTime = false;
    Ptr<cspb::WorkerEatingReq> m_WorkerEatingReq;
    Ptr<CityCanteenPlace> m_CityCanteenPlace;
    std::int32_t m_CookNum = 0;
    std::int32_t m_FoodNumMax = 0;
    std::int32_t m_FoodNum = 0;
    engine::Subject<std::int32_t> m_OnFoodNumMaxChange;
    bool m_IsReadyEnqueue = false;
    std::int32_t m_AllowEnqueueIndex = 0;
    engine::Disposable m_TimerDispose;
    std::int64_t m_PutFoodBubbleId = 0;
    std::int32_t m_MealNum = 0;
    engine::Subject<std::int32_t> m_OnMealNumChange;
};

} // namespace Q7::ScriptGame

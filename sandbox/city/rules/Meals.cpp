/*
 * Runs the meal and the kitchen on one shared state, `city.Cooking`. Begin marks every worker as
 * unfed, Serve lowers that number against food from the store, and End passes what is left to the
 * morale rules. Batches are paid for when ordered, and Tick turns them into food round by round,
 * one batch for each cook, during work time. NextBatchAt holds the end of the current round, and
 * Tick sets it to 0 whenever the kitchen stands still.
 */
#include "sandbox/city/rules/Meals.h"

#include "config/tables/assets.h"
#include "config/tables/buffs.h"
#include "config/tables/constants.h"
#include "config/tables/guide.h"
#include "config/tables/traces.h"
#include "config/tables/workers.h"
#include "protocol/messages/city.h"
#include "sandbox/city/rules/Buffs.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Functions.h"
#include "sandbox/city/rules/Jobs.h"
#include "sandbox/city/rules/Morale.h"

namespace sandbox::meals {
namespace {

const int64_t kFood = XCfg::RssIDType::RssIDFood;

const XCfg::ConstCity& Tuning(const City& city)
{
    return city.Set<XCfg::ConstCity>();
}

int64_t Portion(const City& city)
{
    // Never below 1, because Serve and SendKitchen divide by it.
    return std::max(city.Rows<XCfg::WorkerFoodAdjust>().Get(city.Cooking.Ration)->FoodCost, 1);
}

int64_t Capacity(const City& city)
{
    return buffs::Total(city, city.Set<XCfg::BuffProperty>().FoodStorageCapacityAdd());
}

int64_t CookCount(const City& city)
{
    return std::ranges::count(city.Workers, city.Set<XCfg::WorkerWorkType>().Cooking(), &Worker::WorkType);
}

/// The food in store and in the pots.
int64_t FoodToCome(const City& city)
{
    // Batches still cooking are counted as food already, so that new orders cannot claim the room
    // they will need.
    return city.AmountOf(kFood) + city.Cooking.BatchesLeft * Tuning(city).CookFoodNum();
}

bool IsCooking(const City& city)
{
    return city.Cooking.BatchesLeft > 0 && CookCount(city) > 0 && day::IsWorkTime(city);
}

/// Feeds as many of `wanted` as the food allows.
void Serve(City& city, int64_t wanted)
{
    // With 10 wanted, 8 unfed, 12 food and a portion of 2, the food sets the limit: 6 are served
    // and 12 food is taken. A request of zero or less fails the check below and changes nothing.
    const int64_t served = std::min({wanted, int64_t{city.Cooking.Unfed}, city.AmountOf(kFood) / Portion(city)});
    if (served > 0) {
        city.Cooking.Unfed -= static_cast<int>(served);
        city.Give({{kFood, -served * Portion(city)}});
    }
}

std::vector<XCfg::AssetCost> CostOf(const City& city, int64_t batches)
{
    std::vector<XCfg::AssetCost> costs = Tuning(city).CookFoodCost();
    for (XCfg::AssetCost& cost : costs) {
        cost.Val *= batches;
    }
    return costs;
}

bool HasRoomFor(const City& city, int64_t batches)
{
    // The division rounds down, so only whole batches fit: a capacity of 100 with 70 to come and
    // 20 a batch leaves room for 1. An overfull store gives 0 or less, which no positive number of
    // batches passes.
    return batches > 0 && batches <= (Capacity(city) - FoodToCome(city)) / Tuning(city).CookFoodNum();
}

void FinishBatches(City& city)
{
    Kitchen& kitchen = city.Cooking;
    // Each cook finishes one batch a round, so 5 batches with 2 cooks take rounds of 2, 2 and 1.
    const int64_t batches = std::min(kitchen.BatchesLeft, CookCount(city));
    kitchen.BatchesLeft -= batches;
    // Counted from the time the round was due, not from now, so a late tick can catch up on
    // several rounds without drifting.
    kitchen.NextBatchAt += Tuning(city).CookInterval();
    city.Give({{kFood, batches * Tuning(city).CookFoodNum()}});
}

} // namespace

void Begin(City& city)
{
    Kitchen& kitchen = city.Cooking;
    kitchen.IsMealTime = true;
    kitchen.IsServedByItself =
        !city.ServesMealsByHand && functions::IsOpen(city, city.Set<XCfg::FunctionOpenType>().WorkerAutoEating());
    kitchen.Unfed = static_cast<int>(city.Workers.size());
    // Served before the notice is built, so the client is told only of those still hungry.
    if (kitchen.IsServedByItself) {
        Serve(city, kitchen.Unfed);
    }
    cspb::WorkerEatingStartNtf start;
    start.info = Current(city);
    city.Send(start);
}

void End(City& city)
{
    city.Cooking.IsMealTime = false;
    cspb::WorkerEatingEndNtf end;
    end.hungryCnt = city.Cooking.Unfed;
    city.Send(end);
    city.Count(city.Set<XCfg::TraceName>().TraceEatingEnd());
    morale::JudgeMeal(city, city.Cooking.Unfed);
    SendKitchen(city);
}

Ptr<cspb::WorkerEatingInfo> Current(const City& city)
{
    if (!city.Cooking.IsMealTime) {
        return nullptr;
    }
    const auto meal = New<cspb::WorkerEatingInfo>();
    meal->hungryCnt = city.Cooking.Unfed;
    meal->adjustCfgID = city.Cooking.Ration;
    meal->isAuto = city.Cooking.IsServedByItself;
    return meal;
}

// Only this state of its own makes a cook open the cook house.
std::vector<Worker*> UpdateCooks(City& city)
{
    const bool cooking = IsCooking(city);
    const int state = cooking ? city.Set<XCfg::ScheduleState>().FurtherWorking() : 0;
    const int32_t cookingType = city.Set<XCfg::WorkerWorkType>().Cooking();
    std::vector<Worker*> changed;
    for (Worker& worker : city.Workers) {
        // The exchange stores the new state and compares the old one in a single step, so only
        // cooks whose state really differs are reported.
        if (worker.WorkType == cookingType && std::exchange(worker.SpecialState, state) != state) {
            changed.push_back(&worker);
        }
    }
    // A cook opens the cook house only while the client knows that the kitchen cooks, so the kitchen's end goes out
    // before the cooks' new state does.
    Kitchen& kitchen = city.Cooking;
    // An idle kitchen has no due time, a running round keeps its own, and a fresh start gets one
    // full interval. Called from Tick, which has just settled the time by the same rule, this
    // finds nothing to correct.
    const int64_t due =
        !cooking ? 0 : (kitchen.NextBatchAt != 0 ? kitchen.NextBatchAt : city.Now() + Tuning(city).CookInterval());
    if (!changed.empty() && due != kitchen.NextBatchAt) {
        kitchen.NextBatchAt = due;
        SendKitchen(city);
    }
    return changed;
}

void SendKitchen(City& city)
{
    const Kitchen& kitchen = city.Cooking;
    const int64_t cooks = std::max<int64_t>(CookCount(city), 1);
    // Rounds after the one now cooking, with the division rounded up: 5 batches and 2 cooks give 6
    // / 2 - 1 = 2 more. With no batches this is -1, which has no effect while NextBatchAt is 0.
    const int64_t laterRounds = (kitchen.BatchesLeft + cooks - 1) / cooks - 1;
    const int64_t endsAt = kitchen.NextBatchAt ? kitchen.NextBatchAt + laterRounds * Tuning(city).CookInterval() : 0;

    cspb::DistributionCenterInfoNtf centre;
    centre.info = New<cspb::DistributionCenterInfo>();
    // Whole days only: 100 food, a portion of 2 and 10 workers make 5. An empty city counts as one
    // worker, to keep the divisor above 0.
    centre.info->liveDay = city.AmountOf(kFood) / (Portion(city) * std::max<int64_t>(std::ssize(city.Workers), 1));
    centre.info->cookMaxFoodNum = FoodToCome(city);
    centre.info->cookEndTs = endsAt;
    centre.info->cookSpeed = CookCount(city) * Tuning(city).CookFoodNum();
    centre.info->adjustCfgID = kitchen.Ration;
    centre.info->maxFoodNum = Capacity(city);
    centre.info->isAutoCooking = kitchen.CooksByItself;
    city.Send(centre);

    cspb::DistributionCenterCookInfoNtf pots;
    pots.lastCookTs = endsAt;
    pots.speed = centre.info->cookSpeed;
    city.Send(pots);
}

void OnServe(City& city, const cspb::WorkerEatingReq& request)
{
    if (city.Cooking.IsMealTime) {
        Serve(city, request.workerCnt);
    }
}

void OnAskKitchen(City& city, const cspb::DistributionCenterInfoReq&)
{
    SendKitchen(city);
}

void OnCook(City& city, const cspb::DistributionCenterCookingReq& request)
{
    if (!HasRoomFor(city, request.cookNum)) {
        city.Refuse(Refusal::NotPossible);
    } else if (city.Pay(CostOf(city, request.cookNum))) {
        city.Cooking.BatchesLeft += request.cookNum;
        city.Cooking.CooksByItself = request.isAuto;
        // Starts the clock if the kitchen stood still, so that the end time sent next is known.
        // Tick itself sends nothing when a running round keeps its time, hence the send that
        // follows.
        Tick(city);
        SendKitchen(city);
    }
}

void OnSetAutoCook(City& city, const cspb::DistributionCenterSetAutoCookReq& request)
{
    city.Cooking.CooksByItself = request.isAuto;
    SendKitchen(city);
}

void OnSetRation(City& city, const cspb::DistributionCenterAdjustReq& request)
{
    // An unknown ration is not stored, because Portion looks up the row of whatever is stored
    // here. The kitchen is sent either way and shows the ration in force.
    if (city.Rows<XCfg::WorkerFoodAdjust>().Contains(request.adjustCfgID)) {
        city.Cooking.Ration = request.adjustCfgID;
        city.Count(city.Set<XCfg::TraceName>().TraceAdjustFoodRankTimes(), 1, request.adjustCfgID);
    }
    SendKitchen(city);
}

void Tick(City& city)
{
    Kitchen& kitchen = city.Cooking;
    const int64_t wasDue = kitchen.NextBatchAt;
    // A time of 0 means that no round has begun, so it must not be taken for one long overdue. The
    // loop also ends when the batches run out, as IsCooking then turns false.
    while (IsCooking(city) && kitchen.NextBatchAt != 0 && city.Now() >= kitchen.NextBatchAt) {
        FinishBatches(city);
    }
    // Automatic cooking orders one batch at a time, and only after the last is done.
    if (kitchen.CooksByItself && kitchen.BatchesLeft == 0 && HasRoomFor(city, 1) && city.CanAfford(CostOf(city, 1))) {
        kitchen.BatchesLeft = city.Pay(CostOf(city, 1)) ? 1 : 0;
    }
    // A stop drops the round under way, though not its batches; on resuming, the kitchen waits a
    // full interval again.
    if (!IsCooking(city)) {
        kitchen.NextBatchAt = 0;
    } else if (kitchen.NextBatchAt == 0) {
        kitchen.NextBatchAt = city.Now() + Tuning(city).CookInterval();
    }
    if (kitchen.NextBatchAt != wasDue) {
        SendKitchen(city);
    }
    if (const std::vector<Worker*> cooks = UpdateCooks(city); !cooks.empty()) {
        jobs::SendStates(city, cooks);
        jobs::SendAllotments(city);
    }
}

} // namespace sandbox::meals

/*
 * Turns the time since `DayBeganAt` into a place in the workers' schedule and runs what belongs to
 * each change of period. The time of day is computed on demand, while `city.Period` remembers the
 * period last entered. Tick compares the two and calls Enter when they differ. SkipTo therefore
 * moves only `DayBeganAt` and leaves the change itself to the next Tick.
 */
#include "sandbox/city/rules/Day.h"

#include "config/tables/assets.h"
#include "config/tables/constants.h"
#include "config/tables/workers.h"
#include "protocol/messages/player.h"
#include "sandbox/city/StartingCity.h"
#include "sandbox/city/rules/Board.h"
#include "sandbox/city/rules/Gathering.h"
#include "sandbox/city/rules/Jobs.h"
#include "sandbox/city/rules/Meals.h"
#include "sandbox/city/rules/Morale.h"

namespace sandbox::day {
namespace {

/// The schedule counts a day in steps of two hours.
constexpr int kStepsPerDay = 12;
constexpr int64_t kWaterPerShift = 5;

int64_t TimeOfDay(const City& city)
{
    // A day that begins in the future counts as just begun, and days that have run out wrap
    // around.
    return std::max<int64_t>(city.Now() - city.DayBeganAt, 0) % Length(city);
}

Ptr<XCfg::WorkerSchedule> PeriodNow(const City& city)
{
    // With a day of 1,200,000 ms, 350,000 ms into it is step 350,000 * 12 / 1,200,000 = 3.
    const int64_t step = TimeOfDay(city) * kStepsPerDay / Length(city);
    // The start belongs to the period and the end does not; both count steps here. The rows have
    // to cover all twelve steps, as Tick and SkipTo read the result without a test.
    return city.Rows<XCfg::WorkerSchedule>().FindOne(
        [step](const auto& period) { return period->StartMinute <= step && step < period->EndMinute; });
}

void EndShift(City& city)
{
    gathering::TakeBreak(city);
    const auto drawers = std::ranges::count(city.Workers, city.Set<XCfg::WorkerWorkType>().Water(), &Worker::WorkType);
    if (drawers > 0) {
        // Paid once per shift: three workers on water bring 3 * 5 = 15.
        city.Give({{XCfg::RssIDType::RssIDWater, drawers * kWaterPerShift}});
    }
}

void BeginDay(City& city)
{
    morale::CloseDay(city);
    board::PostDelegation(city);
    RefillSea(city);
}

// A meal is announced before the state that belongs to it, or the client opens no bubble for it.
void Enter(City& city, const XCfg::WorkerSchedule& period)
{
    const auto& states = city.Set<XCfg::ScheduleState>();
    // Must be read before `city.Period` changes below, because ScheduleState goes by that field.
    const int previous = ScheduleState(city);
    if (previous == states.Eating()) {
        meals::End(city);
    } else if (previous == states.Working()) {
        EndShift(city);
    }
    city.Period = period.Id;
    if (period.State == states.Eating()) {
        meals::Begin(city);
    }
    meals::UpdateCooks(city);
    std::vector<Worker*> everyone;
    for (Worker& worker : city.Workers) {
        everyone.push_back(&worker);
    }
    jobs::SendStates(city, everyone);
    jobs::SendAllotments(city);
    SendClock(city);
    // Only leaving the sleeping state begins a day, so a night made of several periods does not
    // begin it repeatedly.
    if (previous == states.Sleeping() && period.State != previous) {
        BeginDay(city);
    }
}

} // namespace

int ScheduleState(const City& city)
{
    // A city saved under another schedule may keep a period that this one lacks: the clock's own stands for it.
    auto& periods = city.Rows<XCfg::WorkerSchedule>();
    return (periods.Contains(city.Period) ? periods.Get(city.Period) : PeriodNow(city))->State;
}

bool IsWorkTime(const City& city)
{
    return ScheduleState(city) == city.Set<XCfg::ScheduleState>().Working();
}

int64_t Length(const City& city)
{
    return city.Set<XCfg::ConstCommon>().DayNightPeriodTime();
}

int64_t MorningAt(const City& city)
{
    const int sleeping = city.Set<XCfg::ScheduleState>().Sleeping();
    const auto stateAt = [&](int step) {
        const auto period = city.Rows<XCfg::WorkerSchedule>().FindOne(
            [step](const auto& row) { return row->StartMinute <= step && step < row->EndMinute; });
        // A step that no row covers counts as night.
        return period ? period->State : sleeping;
    };
    for (int step = 0; step < kStepsPerDay; ++step) {
        // The morning is the first waking step after a sleeping one, and step 0 looks back to step
        // 11. With sleep in steps 10 to 2, step 3 is found, a quarter of the way into the day. If
        // there is no such change, the result is 0.
        if (stateAt(step) != sleeping && stateAt((step + kStepsPerDay - 1) % kStepsPerDay) == sleeping) {
            return step * Length(city) / kStepsPerDay;
        }
    }
    return 0;
}

void SkipTo(City& city, int scheduleState)
{
    const int64_t stepLength = Length(city) / kStepsPerDay;
    // Moving the day's beginning later turns the clock back to the start of the current step. With
    // steps of 100,000 ms, a time of 250,000 becomes 200,000, and each round below then adds one
    // step.
    city.DayBeganAt += TimeOfDay(city) % stepLength;
    for (int step = 0; step < kStepsPerDay; ++step) {
        city.DayBeganAt -= stepLength;
        // The current period does not count even if its state fits, so the search goes on to
        // another one. If none is found, twelve steps make a full day and the clock stands at the
        // start of the step it came from.
        if (const auto period = PeriodNow(city); period->State == scheduleState && period->Id != city.Period) {
            return;
        }
    }
}

void SendClock(const City& city)
{
    cspb::DayNightNtf clock;
    clock.curPeriodMs = TimeOfDay(city);
    city.Send(clock);
}

void Tick(City& city)
{
    // Only the period that holds now is entered; those that passed since the last tick are not
    // made up for.
    if (const Ptr<XCfg::WorkerSchedule> period = PeriodNow(city); period->Id != city.Period) {
        Enter(city, *period);
    }
}

} // namespace sandbox::day

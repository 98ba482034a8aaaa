#include "sandbox/city/rules/Morale.h"

#include "config/tables/buffs.h"
#include "config/tables/constants.h"
#include "config/tables/guide.h"
#include "config/tables/traces.h"
#include "config/tables/workers.h"
#include "protocol/messages/city.h"
#include "sandbox/city/Wire.h"
#include "sandbox/city/rules/Buffs.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Effects.h"
#include "sandbox/city/rules/Functions.h"

#include <algorithm>

namespace sandbox::morale {
namespace {

constexpr int kWorst = 10'000;
constexpr int kReliefWhenAllIsWell = 400;
constexpr int kGrudgePerWorker = 100;
constexpr std::size_t kMostComments = 30;

constexpr int64_t kCalendarDay = 86'400'000;

int64_t FloorDivide(int64_t value, int64_t divisor)
{
    return (value / divisor) - (value % divisor < 0 ? 1 : 0);
}

/// The client draws a day's mood across a whole day of the calendar, while a day of the sample game lasts minutes:
/// each sample is stamped where it falls in the workers' day, from one morning to the next, spread over the calendar
/// day in which that morning fell. The night belongs to the day before it, so the last sample, taken as the day closes
/// in the next morning, stands at the day's end and the night's samples before it.
std::vector<Ptr<cspb::DissatisfactionHistory>> History(const City& city)
{
    const std::vector<MoodSample>& today = city.Feelings.Today;
    std::vector<Ptr<cspb::DissatisfactionHistory>> history;
    if (today.empty()) {
        return history;
    }
    const int64_t length = day::Length(city);
    const int64_t morning = city.DayBeganAt + day::MorningAt(city);
    const int64_t began = morning + FloorDivide(today.front().At - morning, length) * length;
    const int64_t calendarDay = FloorDivide(began, kCalendarDay) * kCalendarDay;
    for (const MoodSample& sample : today) {
        const auto& entry = history.emplace_back(New<cspb::DissatisfactionHistory>());
        entry->time = calendarDay + std::clamp<int64_t>(sample.At - began, 0, length) * kCalendarDay / length;
        entry->val = sample.Dissatisfaction;
    }
    return history;
}

/// Has a worker write the comment that belongs to a trace, and moves the mood with it.
void Judge(City& city, int trace, int64_t sufferers)
{
    const auto row = city.Rows<XCfg::WorkerComment>().FindOne(
        [&](const auto& comment) { return comment->TraceID == trace && comment->PlusOrMinus == (sufferers <= 0); });
    if (row && !city.Workers.empty()) {
        std::vector<Comment>& comments = city.Feelings.Comments;
        comments.push_back({city.Now(), row->Id, city.Workers[city.NewId() % city.Workers.size()]});
        if (comments.size() > kMostComments) {
            comments.erase(comments.begin());
        }
        city.Feelings.HasUnreadComments = true;
        SendComments(city);
    }
    Change(city, sufferers <= 0 ? -kReliefWhenAllIsWell : sufferers * kGrudgePerWorker);
}

} // namespace

void Change(City& city, int64_t dissatisfaction)
{
    Mood& mood = city.Feelings;
    mood.Dissatisfaction = static_cast<int>(std::clamp<int64_t>(mood.Dissatisfaction + dissatisfaction, 0, kWorst));
    mood.Today.push_back({city.Now(), mood.Dissatisfaction});
    cspb::WorkerSysInfoNtf notice;
    notice.info = Current(city);
    city.Send(notice);
}

void JudgeMeal(City& city, int unfed)
{
    city.Feelings.Hungry = unfed;
    SendHunger(city);
    Judge(city, city.Set<XCfg::TraceName>().TraceEatingEnd(), unfed);
}

void CloseDay(City& city)
{
    const int64_t beds = buffs::Total(city, city.Set<XCfg::BuffProperty>().ResidentialCapacityAdd());
    Judge(city, city.Set<XCfg::TraceName>().TraceHomeLessWorkerCnt(), std::ssize(city.Workers) - beds);

    // The day is rewarded by the best mood that it reached, as the mood window promises all day.
    int best = city.Feelings.Dissatisfaction;
    for (const MoodSample& sample : city.Feelings.Today) {
        best = std::min(best, sample.Dissatisfaction);
    }
    const int satisfaction = kWorst - best;
    const auto band = city.Rows<XCfg::WorkerSatisfaction>().FindOne(
        [&](const auto& row) { return row->Left <= satisfaction && satisfaction <= row->Right; });
    if (band && functions::IsOpen(city, city.Set<XCfg::FunctionOpenType>().DailyReport())) {
        const std::vector<XCfg::AssetAdd> rewards = effects::ContentOf(city, band->RewardId);
        cspb::WorkerDailyLastReportNtf report;
        report.rewards = wire::Amounts(rewards);
        report.history = History(city);
        city.Send(report);
        city.Give(rewards);
    }
    city.Feelings.Today.clear();
}

Ptr<cspb::WorkerSysInfo> Current(const City& city)
{
    const auto info = New<cspb::WorkerSysInfo>();
    info->DissatisfactionVal = city.Feelings.Dissatisfaction;
    info->HungryVal = city.Feelings.Hungry * kWorst / std::max(static_cast<int>(city.Workers.size()), 1);
    return info;
}

void SendHunger(const City& city)
{
    cspb::WorkerAbnormalInfoNtf hunger;
    hunger.hungryCnt = city.Feelings.Hungry;
    city.Send(hunger);
}

void SendComments(const City& city)
{
    cspb::WorkerCommentNtf board;
    board.hasUnRead = city.Feelings.HasUnreadComments;
    for (const Comment& comment : city.Feelings.Comments) {
        const auto& info = board.comments.emplace_back(New<cspb::WorkerCommentInfo>());
        info->recordTs = comment.At;
        info->commentCfgID = comment.Kind;
        info->cfgInfo = wire::Portrait(comment.Author);
    }
    city.Send(board);
}

void OnAskHistory(City& city, const cspb::GetWorkerDailyInfoReq&)
{
    const std::vector<MoodSample>& today = city.Feelings.Today;
    cspb::WorkerDailyInfoNtf answer;
    answer.history = History(city);
    for (const Comment& comment : city.Feelings.Comments) {
        if (!today.empty() && comment.At >= today.front().At) {
            const auto& change = answer.changes.emplace_back(New<cspb::DissatisfactionChangeInfo>());
            change->recordTs = comment.At;
            change->cfgID = comment.Kind;
        }
    }
    city.Send(answer);
}

void OnReadReport(City& /*city*/, const cspb::ReadDailyReportReq& /*request*/) {}

void OnReadComments(City& city, const cspb::ReadWorkerCommentReq&)
{
    city.Feelings.HasUnreadComments = false;
}

void Tick(City& city)
{
    const std::vector<MoodSample>& today = city.Feelings.Today;
    if (today.empty() || city.Now() >= today.back().At + city.Set<XCfg::ConstCity>().DissatisfactionChangeTime()) {
        Change(city, 0);
    }
}

} // namespace sandbox::morale

#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// How content the workers are, what they write about it, and the daily report.
namespace sandbox::morale {

/// In ten-thousandths; a positive change is for the worse.
void Change(City& city, int64_t dissatisfaction);
void JudgeMeal(City& city, int unfed);
/// Judges the night, pays the day's reward and starts a new history.
void CloseDay(City& city);

Ptr<cspb::WorkerSysInfo> Current(const City& city);
void SendHunger(const City& city);
void SendComments(const City& city);

void OnAskHistory(City& city, const cspb::GetWorkerDailyInfoReq& request);
void OnReadComments(City& city, const cspb::ReadWorkerCommentReq& request);
/// The day's report is sent once, at the day's close, so its reading changes nothing that the city keeps.
void OnReadReport(City& city, const cspb::ReadDailyReportReq& request);
void Tick(City& city);

} // namespace sandbox::morale

#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// The chapters and their quests.
namespace sandbox::quests {

/// Where a trace stands. Its filter is [subject], or [building kind, least level] for `TraceBuildingCnt`.
int64_t Measure(const City& city, int trace, const std::vector<int64_t>& filter);

void SendChapter(City& city);

void OnDraw(City& city, const cspb::ChapterQuestDrawRewardReq& request);
void OnDrawChapter(City& city, const cspb::ChapterQuestDrawChapterRewardReq& request);
void Tick(City& city);

} // namespace sandbox::quests

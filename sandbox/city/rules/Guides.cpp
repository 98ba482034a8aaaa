/*
 * Moves guide ids between the running and finished lists in `city.Journey`, and counts each step
 * taken under one trace with the step's id as its subject. That count is what keeps a key step's
 * effects from being applied again. SendProgress copies both lists and the break point out as they
 * stand.
 */
#include "sandbox/city/rules/Guides.h"

#include "config/tables/guide.h"
#include "config/tables/traces.h"
#include "protocol/messages/player.h"
#include "sandbox/city/rules/Effects.h"

namespace sandbox::guides {
namespace {

void AddOnce(std::vector<int>& ids, int id)
{
    if (!std::ranges::count(ids, id)) {
        ids.push_back(id);
    }
}

int StepTrace(const City& city)
{
    return city.Set<XCfg::TraceName>().TraceGuideStepStartMatch();
}

} // namespace

void SkipAll(City& city)
{
    city.Journey.RunningGuides.clear();
    for (const Ptr<XCfg::Direction>& guide : city.Rows<XCfg::Direction>().All()) {
        AddOnce(city.Journey.FinishedGuides, guide->Id);
    }
    // With its count raised here, a key step that the client still reports later is past its first
    // time, so OnStep applies no effects for it.
    for (const Ptr<XCfg::FteKeyStep>& step : city.Rows<XCfg::FteKeyStep>().All()) {
        city.Count(StepTrace(city), 1, step->Id);
    }
}

void SendProgress(const City& city, bool isLogin)
{
    cspb::GuideNtf progress;
    progress.finishGuideIDs = city.Journey.FinishedGuides;
    progress.curGuideIDs = city.Journey.RunningGuides;
    progress.curBreakingStepID = city.Journey.BreakPoint;
    progress.isLogin = isLogin;
    city.Send(progress);
}

void OnStart(City& city, const cspb::StartGuideReq& request)
{
    AddOnce(city.Journey.RunningGuides, request.guideID);
}

void OnStep(City& city, const cspb::StartGuideStepReq& request)
{
    if (request.isBreaking) {
        city.Journey.BreakPoint = request.stepID;
    }
    auto& keySteps = city.Rows<XCfg::FteKeyStep>();
    // The count is read before it is raised below, so the effects belong to the first report only.
    // Steps without a row are counted as well, but have no effects.
    if (city.Counted(StepTrace(city), request.stepID) == 0 && keySteps.Contains(request.stepID)) {
        effects::Apply(city, keySteps.Get(request.stepID)->Effects);
    }
    city.Count(StepTrace(city), 1, request.stepID);

    cspb::StartGuideStepAck answer;
    answer.isOk = true;
    city.Send(answer);
}

void OnFinish(City& city, const cspb::FinishGuideReq& request)
{
    // Erasing an id that is not there does nothing, so a guide finished without a start is still
    // recorded.
    std::erase(city.Journey.RunningGuides, request.guideID);
    AddOnce(city.Journey.FinishedGuides, request.guideID);

    cspb::FinishGuideAck answer;
    answer.isOk = true;
    answer.guideID = request.guideID;
    city.Send(answer);
}

} // namespace sandbox::guides

/*
 * Lets marks on the timeline steer its playback: an end mark pauses the timeline and reports its
 * part as ended, and a pause mark asks for a pause on every frame it is played. Both act through
 * GuideTimelineMgr, which ignores a mark whose part is not the current one.
 */
#include "game/guide/timeline/GuideTimelineMarks.h"

#include "game/guide/timeline/GuideTimelineMgr.h"

namespace Q7::ScriptGame::Guide {

using engine::ClipContext;

Ptr<engine::ClipBehaviour> PartEndMarkAsset::CreateBehaviour(engine::Director& /*director*/) const
{
    auto behaviour = New<PartEndMarkBehaviour>();
    behaviour->PartId = PartId;
    behaviour->IsPause = IsNeedPause;
    return behaviour;
}

void PartEndMarkBehaviour::OnPlay(const ClipContext& /*context*/)
{
    // A part that is played again reports its end again.
    const Ptr<CustomPlayableData>& data = GuideTimelineMgr::I().InPlayData();
    if (data && data->CurPartId == PartId) {
        IsEnd = false;
    }
}

void PartEndMarkBehaviour::PrepareFrame(const ClipContext& /*context*/)
{
    if (IsEnd) {
        return;
    }
    IsEnd = true;
    // Pausing comes first, because ending the part clears the current id, after which Pause would
    // ignore it. It also keeps a part started by a listener from being paused at once.
    if (IsPause) {
        GuideTimelineMgr::I().Pause(PartId);
    }
    GuideTimelineMgr::I().EndByPartId(PartId);
}

Ptr<engine::ClipBehaviour> PauseAsset::CreateBehaviour(engine::Director& /*director*/) const
{
    auto behaviour = New<PauseBehaviour>();
    behaviour->PartId = PartId;
    return behaviour;
}

void PauseBehaviour::PrepareFrame(const ClipContext& /*context*/)
{
    GuideTimelineMgr::I().Pause(PartId);
}

} // namespace Q7::ScriptGame::Guide

/*
 * Fills a worker's frame from the worker's id, with the background chosen by quality and the head
 * taken from WorkerMgr.
 */
#include "game/kit/helpers/UIItemCtrUtil.h"

#include "game/kit/helpers/UIHelperEx.h"
#include "game/workers/WorkerMgr.h"
#include "script/widgets/WorkerBorders.h"

namespace Q7::ScriptGame::UIItemCtrUtil {

void FreshByWorkerId(const Ref<UIWorkerBorder>& frame, std::int64_t workerId, bool useCircleBg)
{
    if (!frame) {
        return;
    }
    if (workerId == 0) {
        frame->SetEmptyState();
        return;
    }
    const Worker::WorkerMgr& workers = Worker::WorkerMgr::I();
    // The last false selects the frames keyed by CommonQuality; a quality without one passes a
    // null background.
    frame->SetBg(UIHelperEx::GetQualityIcon(workers.GetWorkerQuality(workerId), useCircleBg, false));
    frame->SetIconState(workers.GetWorkerHeadIcon(workerId));
}

} // namespace Q7::ScriptGame::UIItemCtrUtil

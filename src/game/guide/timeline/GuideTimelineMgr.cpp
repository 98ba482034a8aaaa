/*
 * Loads a guide's timeline, plays it part by part and announces each part that ends.
 * PlayGuideTimeLine keeps one timeline loaded and jumps inside it to the time of the part's start
 * mark; end marks come back through Pause and EndByPartId. Loading hands the tutorial workers
 * shown in the timeline over to it, and DestroyTimeLine gives them back before the instance is
 * destroyed. The current part's id links all this: a mark counts only while its part is the one
 * playing.
 */
#include "game/guide/timeline/GuideTimelineMgr.h"

#include "base/text/Format.h"
#include "config/tables/workers.h"
#include "core/resource/ResourceMgr.h"
#include "engine/rig/CameraBrain.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/BuiltInTracks.h"
#include "game/guide/timeline/GuideTimelineMarks.h"
#include "game/workers/WorkerMgr.h"
#include "script/camera/CameraMgr.h"

#include <deque>

namespace Q7::ScriptGame::Guide {

using engine::Director;
using engine::Node;
using QEL::ResourceMgr;

namespace {

/// The first node of that name below `root`, nearest first.
Ref<Node> FindBreadthFirst(const Ref<Node>& root, std::string_view name)
{
    // The queue visits one level after another, so a shallow match wins over a deeper one. The
    // root's own name is not compared, and an empty root gives nullptr.
    std::deque<Ref<Node>> open{root};
    while (!open.empty()) {
        const Ref<Node> node = open.front();
        open.pop_front();
        if (!node) {
            continue;
        }
        for (const Ptr<Node>& child : node->Children()) {
            if (child->Name == name) {
                return child;
            }
            open.emplace_back(child);
        }
    }
    return nullptr;
}

Ref<Node> DirectChild(const Ref<Node>& parent, std::string_view name)
{
    for (const Ptr<Node>& child : parent->Children()) {
        if (child->Name == name) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

// ---- CustomPlayableData

void CustomPlayableData::ReInit(const Ref<Director>& director)
{
    m_StartTimes.clear();
    m_Director = director;
    if (m_Director) {
        m_Director->PlayOnAwake = false;
    }
    InitPartMarkData();
}

void CustomPlayableData::InitPartMarkData()
{
    if (!m_Director || !m_Director->Timeline) {
        return;
    }
    const Ptr<PartMarkStartTrack> track = m_Director->Timeline->FindTrack<PartMarkStartTrack>();
    if (!track) {
        return;
    }
    for (const Ptr<engine::TimelineClip>& clip : track->Clips) {
        if (const Ptr<PartStartMarkAsset> mark = clip.As<PartStartMarkAsset>()) {
            // Each part needs a single start time to jump to, so a second mark with the same id is
            // an error in the asset and throws. Only the first start track is read.
            if (!m_StartTimes.emplace(mark->PartId, clip->Start).second) {
                throw std::invalid_argument(Format("the timeline starts part {0} twice", mark->PartId));
            }
        }
    }
}

bool CustomPlayableData::PlayByPartId(int32_t partId)
{
    const auto start = m_StartTimes.find(partId);
    if (start == m_StartTimes.end() || !m_Director) {
        return false;
    }
    // The id is set before playback starts, because an end mark's OnPlay compares it with its own
    // part to decide whether to report again.
    CurPartId = partId;
    m_Director->SetTime(start->second);
    m_Director->Play();
    return true;
}

bool CustomPlayableData::EndByPartId(int32_t partId)
{
    if (partId != CurPartId) {
        return false;
    }
    // Cleared before the manager tells its listeners, so a listener that starts the next part does
    // not have its new id wiped. A second report of the same part then no longer matches.
    CurPartId = 0;
    return true;
}

void CustomPlayableData::DeInit()
{
    if (m_Director) {
        engine::Destroy(m_Director->GetNode());
    }
    m_Director = nullptr;
    m_StartTimes.clear();
    CurPartId = 0;
}

// ---- GuideTimelineMgr

void GuideTimelineMgr::Init()
{
    // DeInit disposes the subject, so a new one is needed here before parts can be announced
    // again.
    m_OnPartEnd = {};
    // A reconnect loads the city's scene again; the cut-scene that plays must outlast that.
    if (!Root) {
        Root = Node::Create("GuideTimelines");
        engine::SceneManager::KeepAcrossLoads(Root);
    }
}

void GuideTimelineMgr::OnSceneReloaded()
{
    if (m_InPlayData) {
        BindingObjectToTrack<engine::VirtualCameraTrack>(CameraMgr::I().Brain());
        TimeLineTakeOverMainWorkers();
    }
}

void GuideTimelineMgr::DeInit()
{
    // This must come before the root is destroyed, since the workers get their places from figures
    // in the timeline.
    DestroyTimeLine();
    m_OnPartEnd.Dispose();
    if (Root) {
        engine::Destroy(Root);
    }
    Root = nullptr;
}

bool GuideTimelineMgr::PlayGuideTimeLine(const std::string& path, int32_t partId)
{
    // Another part of the same path reuses the loaded instance; a different path unloads the old
    // one first. If the new one then fails to load, no timeline is left and the result is false.
    if (m_InPlayData && path != m_InPlayDataKey) {
        DestroyTimeLine();
    }
    if (!m_InPlayData) {
        m_InPlayData = LoadTimeLine(path);
        if (!m_InPlayData) {
            return false;
        }
        m_InPlayDataKey = path;
        BindingObjectToTrack<engine::VirtualCameraTrack>(CameraMgr::I().Brain());
        TimeLineTakeOverMainWorkers();
    }
    // A part without a start mark gives false here, but the timeline stays loaded and keeps its
    // workers.
    return m_InPlayData->PlayByPartId(partId);
}

bool GuideTimelineMgr::PlayGuideTimeLine(const std::string& path, int32_t partId, base::Vector3 /*targetPos*/)
{
    return PlayGuideTimeLine(path, partId);
}

void GuideTimelineMgr::EndByPartId(int32_t partId)
{
    if (m_InPlayData && m_InPlayData->EndByPartId(partId)) {
        m_OnPartEnd.OnNext(partId);
    }
}

void GuideTimelineMgr::Pause(int32_t partId)
{
    // A request for a part that is not current is ignored, so a mark of an earlier part cannot
    // stop the one now playing.
    if (m_InPlayData && m_InPlayData->CurPartId == partId && m_InPlayData->PlayableDirector()) {
        m_InPlayData->PlayableDirector()->Pause();
    }
}

void GuideTimelineMgr::DestroyTimeLine()
{
    if (!m_InPlayData) {
        return;
    }
    // The figures' positions are read from the instance, so the workers are freed before DeInit
    // destroys it. A part cut short this way is not announced as ended.
    TimeLineFreeMainWorkers();
    m_InPlayData->DeInit();
    m_InPlayData = nullptr;
    m_InPlayDataKey.clear();
}

Ref<Node> GuideTimelineMgr::GetCurTimelineGo() const
{
    const Ref<Director> director = CurDirector();
    return director ? director->GetNode() : nullptr;
}

Ref<Director> GuideTimelineMgr::CurDirector() const
{
    return m_InPlayData ? m_InPlayData->PlayableDirector() : nullptr;
}

Ptr<CustomPlayableData> GuideTimelineMgr::LoadTimeLine(const std::string& path)
{
    const Ref<Node> instance = ResourceMgr::LoadGameObject(path);
    if (!instance) {
        return nullptr;
    }
    if (Root) {
        instance->SetParent(Root, false);
    }
    const Ref<engine::Director> director = instance->GetComponent<engine::Director>();
    if (!director) {
        engine::Destroy(instance);
        return nullptr;
    }
    auto data = New<CustomPlayableData>();
    try {
        // A repeated start mark throws here. The instance is destroyed before the exception goes
        // on, as nobody holds it yet; the caller's m_InPlayData stays empty.
        data->ReInit(director);
    } catch (...) {
        engine::Destroy(instance);
        throw;
    }
    return data;
}

void GuideTimelineMgr::TimeLineTakeOverMainWorkers()
{
    const Ref<Node> root = GetCurTimelineGo();
    if (!root) {
        return;
    }
    // A worker is taken over only if a figure with its name is somewhere in the timeline; the
    // other stays under the city's control.
    if (FindBreadthFirst(root, "Wendy")) {
        Worker::WorkerMgr::I().TheTimelineTakeOverWorker(XCfg::FteWorkerType::Wendy);
    }
    if (FindBreadthFirst(root, "Hans")) {
        Worker::WorkerMgr::I().TheTimelineTakeOverWorker(XCfg::FteWorkerType::Hans);
    }
}

void GuideTimelineMgr::TimeLineFreeMainWorkers()
{
    const Ref<Node> root = GetCurTimelineGo();
    if (!root) {
        return;
    }
    // Each worker that the take-over found, at any depth, is freed: the figure under "Workers" gives its place, else
    // the one found as the take-over found it. Only direct children of "Workers" were freed, and a figure placed
    // deeper left its worker hidden and deaf to commands until the log-out.
    const Ref<Node> workers = FindBreadthFirst(root, "Workers");
    // A direct child of "Workers" is preferred to a figure found elsewhere. If Hans stands both
    // there and nearer the root, the one under "Workers" gives his place.
    const auto figureOf = [&](const char* name) {
        const Ref<Node> placed = workers ? DirectChild(workers, name) : nullptr;
        return placed ? placed : FindBreadthFirst(root, name);
    };
    if (const Ref<Node> wendy = figureOf("Wendy")) {
        Worker::WorkerMgr::I().TheTimeLineFreeWorker(XCfg::FteWorkerType::Wendy, wendy->Position(), wendy->Rotation());
    }
    if (const Ref<Node> hans = figureOf("Hans")) {
        Worker::WorkerMgr::I().TheTimeLineFreeWorker(XCfg::FteWorkerType::Hans, hans->Position(), hans->Rotation());
    }
}

} // namespace Q7::ScriptGame::Guide

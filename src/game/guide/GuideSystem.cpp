/*
 * Runs the guide at the front of GuideModel's lists, forced ones before weak ones. The frame
 * update counts down the guide's delay, checks the scene, enables the guide and from then on ticks
 * its tree. A tree that has stopped running is reported to the model, whose end event comes back
 * through OnGuideDataChange, clears the current guide and starts the next. A current id of 0 means
 * that no guide is loaded.
 */
#include "game/guide/GuideSystem.h"

#include "config/tables/guide.h"
#include "core/app/MapDef.h"
#include "core/events/EventMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/scene/GameSceneMgr.h"
#include "game/guide/GuideModel.h"
#include "game/guide/UIFTEMask.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "game/guide/timeline/GuideTimelineMgr.h"
#include "game/workers/WorkerModule.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"
#include "script/trees/BehaviorTreeMgr.h"
#include "ui/window/WndMgr.h"

#include <utility>

namespace Q7::ScriptGame::Guide {

using QEL::EventMgr;
using QEL::FrameUpdateRegistry;
using QEL::UI::WndMgr;

GuideSystem::GuideSystem()
{
    // GuideModel::Init fills the lists without firing an event, so guides that are already listed
    // have to be picked up here.
    TryStartGuide();
    EventMgr::I().RegisterEvent(this, &GuideSystem::OnGuideDataChange);
    FrameUpdateRegistry::I().RegisterUpdate(this, &GuideSystem::OnUpdate);
}

void GuideSystem::DeInit()
{
    FrameUpdateRegistry::I().UnregisterUpdate(this);
    EventMgr::I().UnregisterEvent(this);
    // Stops the guide locally without telling the model, so a forced guide stays on the start list
    // as unfinished.
    FinishCurGuide();
}

bool GuideSystem::TryStartGuide()
{
    GuideModel& model = GuideModel::I();
    if (model.GetStartList().empty()) {
        return m_CurGuideId == 0 && TryStartWeakGuide();
    }
    if (m_CurGuideId == 0) {
        return StartGuide(model.GetStartList().front());
    }
    // Say weak guide 7 runs when forced guide 3 is listed: 7 is ended here, its end event clears
    // the current id and calls this method again, and 3 starts. A forced guide that is already
    // running is left to finish.
    if (!IsForced()) {
        // A forced guide pushes the weak one aside; it starts from the end event.
        model.RequestGuideEnd(m_CurGuideId);
    }
    return false;
}

bool GuideSystem::TryStartWeakGuide()
{
    const std::vector<int32_t>& weak = GuideModel::I().GetWeakList();
    return !weak.empty() && StartGuide(weak.front());
}

bool GuideSystem::StartGuide(int32_t guideId)
{
    const Ptr<XCfg::Direction> row = XCfg::Direction::I().Get(guideId);
    if (!row) {
        return false;
    }
    // The tree is loaded before any field changes, so a failed load leaves the state as it was.
    Ptr<engine::BehaviourTree> tree = LoadByGuideId(guideId);
    if (!tree) {
        return false;
    }
    m_CurGuideId = guideId;
    m_CurBehaviour = std::move(tree);
    m_TreeStarted = false;
    m_EnvDelayTime = static_cast<float>(row->DelayTime);
    return true;
}

Ptr<engine::BehaviourTree> GuideSystem::LoadByGuideId(int32_t guideId) const
{
    const Ptr<XCfg::Direction> row = XCfg::Direction::I().Get(guideId);
    if (!row) {
        return nullptr;
    }
    const std::string path = QEL::ToDisplayKeyAssetPath(row->DisplayKey, QEL::DisplayKeyType::Prefab);
    return path.empty() ? nullptr : BehaviorTreeMgr::I().LoadByPath(path);
}

void GuideSystem::FinishCurGuide()
{
    // Must come before the id is cleared: GuideDisableHandle asks IsForced, which looks the guide
    // up by that id, and with 0 the mask would stay on screen.
    DisableGuide();
    if (m_CurBehaviour) {
        ReleaseTree(m_CurBehaviour);
    }
    m_CurBehaviour = nullptr;
    m_CurGuideId = 0;
    m_TreeStarted = false;
}

void GuideSystem::OnGuideDataChange(const TEventOnGuideDataChange& event)
{
    if (event.IsEnd) {
        // The end of a guide that is not running, such as a weak one still waiting, must not stop
        // the current one.
        if (event.GuideId != m_CurGuideId) {
            return;
        }
        FinishCurGuide();
    }
    TryStartGuide();
}

void GuideSystem::OnUpdate(float dt)
{
    if (m_IsEnable) {
        GuideTick(dt);
        return;
    }
    if (m_CurGuideId == 0) {
        return;
    }
    // The frame that uses up the delay still returns. A delay of 1 with frames of 0.4 goes to 0.6,
    // 0.2 and -0.2, and the scene is checked in the fourth frame.
    if (m_EnvDelayTime > 0) {
        m_EnvDelayTime -= dt;
        return;
    }
    if (EnvCheck()) {
        EnableGuide();
    }
}

void GuideSystem::GuideTick(float /*dt*/)
{
    if (!m_CurBehaviour || !NetWorkCheck()) {
        return;
    }
    // Enabling takes a frame of its own; the first tick follows in a later one.
    if (!m_TreeStarted) {
        m_TreeStarted = true;
        m_CurBehaviour->Enable();
        return;
    }
    // The tree may end the guide from inside its own tick.
    const Ptr<engine::BehaviourTree> tree = m_CurBehaviour;
    tree->Tick();
    // The flag is cleared even when the tick has replaced the tree, so a replay asked for by one
    // guide does not carry over to the next. The comparison also keeps an ended guide from being
    // ended twice.
    if (std::exchange(m_Replay, false) && tree == m_CurBehaviour) {
        StepAside();
        return;
    }
    if (tree == m_CurBehaviour && tree->Status() != engine::TaskStatus::Running) {
        GuideModel::I().RequestGuideEnd(m_CurGuideId);
    }
}

bool GuideSystem::NetWorkCheck()
{
    return !QEL::MessageMgr::IsSending<cspb::StartGuideStepReq>();
}

bool GuideSystem::EnvCheck() const
{
    const Ptr<XCfg::Direction> row = XCfg::Direction::I().Get(m_CurGuideId);
    if (!row) {
        return false;
    }
    // A scene switch fades through black; a guide's own black screens would take its place and leave it black.
    if (BlackScreenMgr::I().CurrentWindow()) {
        return false;
    }
    const XCfg::GuideType& types = XCfg::GuideType::I();
    const std::string& additive = QEL::GameSceneMgr::I().AdditiveScene();
    if (row->GuideType == types.InnerCity()) {
        // Not over the world map, which is a scene of its own.
        return additive.empty() && QEL::GameSceneMgr::I().CurrentScene() != QEL::MapDef::WORLD_MAP_SCENE;
    }
    if (row->GuideType == types.Explore()) {
        return additive == "Q7_ExploreMap";
    }
    // Guides of other types are not bound to a scene; the black screen test above still holds for
    // them.
    return true;
}

void GuideSystem::EnableGuide()
{
    if (!m_IsEnable) {
        m_IsEnable = true;
        GuideEnableHandle();
    }
}

void GuideSystem::DisableGuide()
{
    if (m_IsEnable) {
        m_IsEnable = false;
        GuideDisableHandle();
    }
}

void GuideSystem::StepAside()
{
    m_Replay = false;
    DisableGuide();
    if (m_CurGuideId == 0 || !m_CurBehaviour) {
        return;
    }
    // The used tree is given back and a new one loaded, so that the guide begins at its root. The
    // id stays, and OnUpdate enables the guide again once EnvCheck passes, without setting the
    // delay anew.
    ReleaseTree(m_CurBehaviour);
    m_CurBehaviour = LoadByGuideId(m_CurGuideId);
    m_TreeStarted = false;
}

void GuideSystem::GuideEnableHandle()
{
    if (IsForced()) {
        WndMgr::Show<UIFTEMask>();
    }
}

void GuideSystem::GuideDisableHandle()
{
    // A weak guide showed no mask, and its end leaves the timeline and the worker bubbles alone.
    if (!IsForced()) {
        return;
    }
    WndMgr::Hide<UIFTEMask>();
    GuideTimelineMgr::I().DestroyTimeLine();
    Worker::WorkerModule::I().DialogBubbleSystemActive(true);
}

void GuideSystem::ReleaseTree(const Ptr<engine::BehaviourTree>& tree)
{
    BehaviorTreeMgr::I().ReleaseTree(tree);
}

bool GuideSystem::IsForced() const
{
    // Both an id of 0 and a missing row count as not forced.
    const Ptr<XCfg::Direction> row = m_CurGuideId != 0 ? XCfg::Direction::I().Get(m_CurGuideId) : nullptr;
    return row && row->IsForced;
}

} // namespace Q7::ScriptGame::Guide

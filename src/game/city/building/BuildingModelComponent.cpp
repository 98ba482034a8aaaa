/*
 * Swaps what a building looks like as its state changes: a stage model during construction, a
 * fence during an upgrade, the normal model otherwise. RefreshModel picks the look and starts the
 * loads, which are coroutines that finish later and may by then be out of date. Each load
 * therefore checks the present situation after its wait, through IsClosed and either the last
 * requested path or the current state, and drops its own model if it no longer fits. The normal
 * model is hidden by switching off its renderers, not by removing it.
 */
#include "game/city/building/BuildingModelComponent.h"

#include "actors/actor/QELActor.h"
#include "actors/effects/EffectManager.h"
#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Destroy.h"
#include "game/city/building/BuildingEvents.h"
#include "game/city/building/LBuilding.h"
#include "game/city/building/RBuilding.h"
#include "game/management/BuildingUtils.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/queue.h"

namespace Q7::ScriptGame::City {
namespace {

void Attach(const Ref<engine::Node>& model, const Ref<engine::Node>& parent)
{
    model->SetParent(parent, false);
    model->SetLocalPosition(Vector3::Zero);
    model->SetLocalRotation(Quaternion::Identity);
    model->SetLocalScale(Vector3::One);
    model->SetActive(true);
}

// Tells the end of work from other ways into a resting state: Upgrading to Normal counts, and so
// does Build to RepairPrepare, where the building stands but still awaits repair. Other pairs
// restore the model without the effect.
bool IsFinishChange(CityEntityState curr, CityEntityState prev)
{
    using S = CityEntityState;
    if (curr == S::Normal) {
        return prev == S::Build || prev == S::Upgrading || prev == S::UpgradePreparing || prev == S::Repairing ||
               prev == S::WorkerPreparing;
    }
    return curr == S::RepairPrepare && (prev == S::Build || prev == S::Repairing);
}

// These are the states for which RefreshModel attaches a fence; the two must stay in step, or a
// loaded fence is thrown away on arrival.
bool WantsFence(CityEntityState state)
{
    return state == CityEntityState::Upgrading || state == CityEntityState::UpgradeReady;
}

} // namespace

void BuildingModelComponent::OnLoad()
{
    // The key of the model shown now is the baseline that RestoreNormalDisplayModel compares with
    // to see whether another prefab is needed.
    m_NormalDisplayKey = R ? R->DisplayKey() : 0;
    const Ref<ScriptCore::QELActor> actor = Actor();
    m_Renderers.clear();
    if (actor && actor->ActorNode()) {
        // Collected at load, so the renderers of a stage model attached later are not in the list
        // and stay visible when ShowNormalModel hides the building.
        m_Renderers = actor->ActorNode()->GetComponentsInChildren<engine::Renderer>(true);
    }
}

void BuildingModelComponent::OnEntityStateChange(CityEntityState curr, CityEntityState prev)
{
    RefreshModel(curr, prev);
    // Fired even if RefreshModel returned early, and without waiting for loads: a listener may run
    // before the new stage model is attached.
    QEL::EventMgr::I().FireEvent(this, Event::TEventBuildingModelCompStateChange{.Entity = R, .Pre = prev});
}

void BuildingModelComponent::OnDestroy()
{
    // Set for the loads still under way: when they resume, IsClosed is true and they drop their
    // model instead of attaching it.
    m_IsGone = true;
    DropModel(m_BuildDisplayModel);
    DropModel(m_FenceModel);
    m_BuildModelPath.clear();
}

void BuildingModelComponent::OnUnload()
{
    OnDestroy();
}

void BuildingModelComponent::RefreshModel(CityEntityState curr, CityEntityState prev)
{
    const Ref<ScriptCore::QELActor> actor = Actor();
    if (!actor || !actor->ActorNode() || !L) {
        return;
    }
    // IsClosed reads this flag, so a finish left over from earlier work would make the loads
    // started below discard their models.
    m_BuildOrUpgradeFinish = false;
    const int32_t cfgId = L->CfgID();
    switch (curr) {
    case CityEntityState::WorkerPreparing:
        ChangeBuildDisplayModel(BuildingUtils::GetPreparingModelPath(cfgId));
        break;
    case CityEntityState::ReadyToBuild:
        ChangeBuildDisplayModel(BuildingUtils::GetReadyBuildModelPath(cfgId));
        PlayEffect(WorkerReadyBuildEffectDisplayKey);
        break;
    case CityEntityState::Build: {
        // Chosen at the state change only: a building that passes half-way while it stays in Build keeps its stage.
        const Ptr<cspb::PlayerQueue> queue =
            Queue::PlayerQueueMgr::I().GetQueueByTypeAndUser(XCfg::QueueType::I().Build(), L->ID());
        // Without a queue there are no times to choose by, so the present look stays.
        if (!queue) {
            break;
        }
        // Half the duration is taken off the end. From 1000 to 1100 half is 50: at 1049 the rest
        // is 1100 - 50 - 1049 = 1, still the first half; at 1050 it is 0 and the later model is
        // chosen.
        const auto half = static_cast<int64_t>(static_cast<float>(queue->userEndTs - queue->userStartTs) * 0.5F);
        const bool pastHalf = queue->userEndTs - half - QEL::GameTime::I().Time() <= 0;
        ChangeBuildDisplayModel(pastHalf ? BuildingUtils::GetGreater50BuildModelPath(cfgId)
                                         : BuildingUtils::GetLesser50BuildModelPath(cfgId));
        break;
    }
    case CityEntityState::Upgrading:
    case CityEntityState::UpgradeReady:
        AttachUpgradeFence();
        break;
    default:
        RestoreNormalDisplayModel();
        if (IsFinishChange(curr, prev)) {
            // Set after the restore, so a stage or fence load still waiting finds the component
            // closed.
            m_BuildOrUpgradeFinish = true;
            PlayEffect(BuildCompleteEffectDisplayKey);
            QEL::EventMgr::I().FireEvent(this, Event::TEventBuildOrUpgradeFinishEffect{.Go = actor->ActorNode()});
        }
        break;
    }
}

void BuildingModelComponent::ChangeBuildDisplayModel(const std::string& path)
{
    // The path is recorded before the load starts, so asking again for the same stage does nothing
    // even while its load is still running.
    if (path.empty() || path == m_BuildModelPath) {
        return;
    }
    m_BuildModelPath = path;
    LoadStage(path);
}

// Takes the path by value, because the coroutine goes on after the caller's string may be gone. It
// also identifies the request: if the ready stage arrives after the build stage was asked for, the
// paths differ and the late model is dropped.
Task<> BuildingModelComponent::LoadStage(std::string path)
{
    Ref<engine::Node> model = co_await QEL::ResourceMgr::LoadGameObjectAsync(path);
    if (!model) {
        co_return;
    }
    const Ref<ScriptCore::QELActor> actor = Actor();
    // A later stage, the finish or the building's end has come meanwhile: this one has no place.
    if (IsClosed() || path != m_BuildModelPath || !actor || !actor->ActorNode()) {
        DropModel(model);
        co_return;
    }
    // The previous stage goes only once its successor is here, and the normal model is hidden
    // last, so the site does not stand empty during a load.
    DropModel(m_BuildDisplayModel);
    m_BuildDisplayModel = model;
    Attach(model, actor->ActorNode());
    ShowNormalModel(false);
}

void BuildingModelComponent::AttachUpgradeFence()
{
    if (!L) {
        return;
    }
    LoadFence(BuildingUtils::GetUpgradeFencePath(L->CfgID()));
}

Task<> BuildingModelComponent::LoadFence(std::string path)
{
    if (path.empty()) {
        co_return;
    }
    Ref<engine::Node> fence = co_await QEL::ResourceMgr::LoadGameObjectAsync(path);
    if (!fence) {
        co_return;
    }
    const Ref<ScriptCore::QELActor> actor = Actor();
    // A fence has no recorded path to compare, so the entity's current state decides whether it is
    // still wanted. If two loads overlap, the later arrival replaces the earlier fence.
    if (IsClosed() || !R || !WantsFence(R->State()) || !actor || !actor->ActorTransform()) {
        DropModel(fence);
        co_return;
    }
    DropModel(m_FenceModel);
    m_FenceModel = fence;
    Attach(fence, actor->ActorTransform());
}

void BuildingModelComponent::RestoreNormalDisplayModel()
{
    DropModel(m_BuildDisplayModel);
    // Clearing the path does two things: a stage load still under way no longer matches, and the
    // same stage can be requested again later.
    m_BuildModelPath.clear();
    DropModel(m_FenceModel);
    const int32_t key = R ? R->DisplayKey() : 0;
    // With an unchanged key the hidden renderers are simply switched back on. A changed key, as an
    // upgrade may bring, needs the scene object replaced by the new prefab.
    if (m_NormalDisplayKey == key) {
        ShowNormalModel(true);
        return;
    }
    m_NormalDisplayKey = key;
    if (const Ref<RBuilding> building = R.As<RBuilding>()) {
        building->ReplaceActorSceneObject(QEL::ToDisplayKeyAssetPath(key, QEL::DisplayKeyType::Prefab));
    }
}

bool BuildingModelComponent::IsClosed() const
{
    return m_BuildOrUpgradeFinish || m_IsGone || !R || !L;
}

// The actor is used unchecked: both calls come from RefreshModel, which returns early without an
// actor and its node.
void BuildingModelComponent::PlayEffect(int32_t displayKey) const
{
    const Ref<ScriptCore::QELActor> actor = Actor();
    if (const Ptr<Effect> effect =
            EffectManager::I().CreateEffect(displayKey, EffectAliveSeconds, {}, EffectCacheType::Normal, false)) {
        effect->SetParent(actor->ActorNode());
    }
}

void BuildingModelComponent::ShowNormalModel(bool show)
{
    for (const Ref<engine::Renderer>& renderer : m_Renderers) {
        // Entries may have become null since they were collected, and a renderer already in the
        // wanted state is left alone.
        if (renderer && renderer->Enabled() != show) {
            renderer->SetEnabled(show);
        }
    }
}

// Takes the caller's reference and nulls it, so a second drop does nothing. The model is
// deactivated first and so is out of sight whenever the destruction takes effect.
void BuildingModelComponent::DropModel(Ref<engine::Node>& model)
{
    if (model) {
        model->SetActive(false);
        engine::Destroy(model);
    }
    model = nullptr;
}

} // namespace Q7::ScriptGame::City

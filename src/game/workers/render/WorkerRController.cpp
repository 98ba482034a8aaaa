/*
 * Shows a worker's model as a figure in the scene. Changes of action come as events through a
 * directory of active controllers and end as an animation or a hidden node. Position and facing
 * are instead read from the model at each frame update. `SetActive` opens and closes both paths,
 * and `DeInit` closes them for good by letting go of the render and its node.
 */
#include "game/workers/render/WorkerRController.h"

#include "core/events/EventMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/log/D.h"
#include "engine/scene/Node.h"
#include "game/city/building/FloatPhysics.h"
#include "game/city/worker/LCityWorker.h"
#include "game/kit/utils/LRandom.h"
#include "game/workers/ConstWorker.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "game/workers/render/WorkerRender.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Q7::ScriptGame::Worker {
namespace {

using base::Quaternion;
using base::Vector3;

// A target whose squared length is below this counts as not set.
constexpr float kZeroSqr = 9.9999994e-11F;
constexpr float kSameRotation = 0.999999F;
constexpr float kRadToDeg = 57.29578F;

} // namespace

/// The active controllers by their worker's id, so that a worker's change of action reaches its own figure alone and
/// not every figure of the city. It listens to the bus while it holds any; a controller joins and leaves in constant
/// time, also when a whole city leaves at once.
class WorkerRController::Directory final : public Object
{
public:
    static Directory& I()
    {
        // Never destroyed, so that it outlives every controller whatever the order of the statics at exit.
        static auto* const directory = new Directory();
        return *directory;
    }

    void Join(WorkerRController& controller)
    {
        // Leaving first means that a controller that joins twice still has one entry. It may also
        // unregister the listener, so the registration has to come after it.
        Leave(controller);
        m_ById.emplace(controller.m_WorkerId, Ref<WorkerRController>(&controller));
        // Registering again is harmless, and brings the listener back after the bus was cleared.
        EventMgr::I().RegisterEvent(this, &Directory::OnActionStateChange);
    }

    void Leave(const WorkerRController& controller)
    {
        const auto [first, last] = m_ById.equal_range(controller.m_WorkerId);
        for (auto entry = first; entry != last;) {
            // Expired entries under the same id are swept out along the way. `erase` returns the
            // following entry, so the loop steps forward by itself only over entries it keeps.
            entry = entry->second.IsExpired() || entry->second.Get() == &controller ? m_ById.erase(entry) : ++entry;
        }
        if (m_ById.empty()) {
            EventMgr::I().UnregisterEvent(this);
        }
    }

private:
    void OnActionStateChange(const TEventWorkerActionStateChange& event)
    {
        // Copied first: a controller may join or leave while it takes the change.
        std::vector<Ref<WorkerRController>> figures;
        const auto [first, last] = m_ById.equal_range(event.WorkerId);
        for (auto entry = first; entry != last; ++entry) {
            figures.push_back(entry->second);
        }
        for (const Ref<WorkerRController>& figure : figures) {
            // Each figure has its own guard, so an exception in one is logged and the others still
            // get the change.
            try {
                // Checked per figure, because one handled earlier may have switched this one off
                // or destroyed it after the copy was taken.
                if (WorkerRController* const controller = figure.Get(); controller && controller->m_IsActive) {
                    controller->ApplyState(event.ActionState);
                }
            } catch (...) {
                D::Exception("WorkerRController.OnActionStateChange");
            }
        }
    }

    // Several figures may show the same worker, hence more than one entry per id. The references
    // can expire, so an entry does not keep its controller alive.
    std::unordered_multimap<std::int64_t, Ref<WorkerRController>> m_ById;
};

// Members are initialised in the order of their declaration, whatever the order here. `m_Figure`
// has to be declared before `m_WorkerRender`, because the latter moves `render` away.
WorkerRController::WorkerRController(Ptr<WorkerRender> render, std::int64_t workerId)
    : m_Model(workerId),
      m_Figure(render ? render->GameObject() : nullptr),
      m_WorkerRender(std::move(render)),
      m_WorkerId(workerId)
{}

WorkerActionModel* WorkerRController::Model()
{
    return m_Model.Get();
}

void WorkerRController::SetActive(bool active)
{
    const Ref<Node> go = m_WorkerRender ? m_WorkerRender->GameObject() : nullptr;
    if (!active) {
        // A controller that was not active skips the directory, but its node is still hidden
        // below.
        if (std::exchange(m_IsActive, false)) {
            Directory::I().Leave(*this);
        }
        FrameUpdateRegistry::I().UnregisterUpdate(this);
        if (go) {
            go->SetActive(false);
        }
        return;
    }
    WorkerActionModel* model = Model();
    const WorkerActionState state = model ? model->ActionState() : WorkerActionState::None;
    // The directory passes on changes alone, so the state that already holds has to be applied
    // here. It happens on every activating call, which lets a repeated call refresh the animation
    // and the position.
    ApplyState(state);
    if (model && m_WorkerRender) {
        m_WorkerRender->SetPosition(model->Pos);
    }
    // A repeated call does not join or register again.
    if (!m_IsActive) {
        m_IsActive = true;
        Directory::I().Join(*this);
        FrameUpdateRegistry::I().RegisterUpdate(this, &WorkerRController::Update);
    }
    if (go) {
        go->SetActive(state != WorkerActionState::InHome);
    }
}

void WorkerRController::DeInit()
{
    // Both paths are closed before the render is dropped, so no event or frame update is still
    // directed here afterwards.
    if (std::exchange(m_IsActive, false)) {
        Directory::I().Leave(*this);
    }
    FrameUpdateRegistry::I().UnregisterUpdate(this);
    m_WorkerRender = nullptr;
    m_Figure = nullptr;
}

std::string_view WorkerRController::AnimationOf(WorkerActionState state, WorkerEnvState env)
{
    switch (state) {
    case WorkerActionState::Idle:
        return HasFlags(env, WorkerEnvState::InWater) ? ConstWorker::AnimationFloat : ConstWorker::AnimationIdle;
    case WorkerActionState::Relax:
        // Drawn anew at each call, so two rests in a row may look different.
        return m_RelaxAniList[static_cast<size_t>(LRandom::GetRandom(0, static_cast<int>(m_RelaxAniList.size())))];
    case WorkerActionState::Move:
        // With several flags set, the order of the checks decides: water beats walking, and
        // walking beats transit. A worker with both `InWater` and `Transit` swims, and one with
        // none of the three runs.
        if (HasFlags(env, WorkerEnvState::InWater)) {
            return ConstWorker::AnimationSwim;
        }
        if (HasFlags(env, WorkerEnvState::OnWalking)) {
            return ConstWorker::AnimationWalk;
        }
        return HasFlags(env, WorkerEnvState::Transit) ? ConstWorker::AnimationTransport : ConstWorker::AnimationRun;
    default: {
        // None, InHome and Cooking start nothing; SeekHelp takes the model's own name.
        const auto found = std::ranges::find(m_ActionStateMapAni, state, &StateAnimation::State);
        // An empty name tells `ApplyState` to play nothing, which leaves the figure's present
        // animation alone.
        return found != m_ActionStateMapAni.end() ? found->Animation : std::string_view();
    }
    }
}

void WorkerRController::ApplyState(WorkerActionState state)
{
    if (!m_WorkerRender) {
        return;
    }
    const Ref<Node> go = m_WorkerRender->GameObject();
    const bool visible = state != WorkerActionState::InHome;
    if (go && go->ActiveSelf() != visible) {
        go->SetActive(visible);
    }
    // A hidden figure needs neither a facing nor an animation; the next state that shows it sets
    // them.
    if (!visible) {
        return;
    }
    WorkerActionModel* model = Model();
    if (state == WorkerActionState::OutOfHome && model) {
        // Turned in one step toward the home building, without the gradual turn of `Update`.
        FaceAtOnce(BuildMgrExtend::I().GetEntityPos(model->HomeBuildId()));
    }
    std::string animation;
    if (state == WorkerActionState::SeekHelp) {
        animation = model ? model->SeekHelpName : std::string();
    } else {
        animation = std::string(AnimationOf(state, model ? model->EnvState() : WorkerEnvState::None));
    }
    if (!animation.empty()) {
        m_WorkerRender->PlayAnimationAct(animation);
    }
}

void WorkerRController::Update(float dt)
{
    // The figure's node goes with the render (see `DeInit`), and without it there is nothing to place or turn.
    engine::Node* const figure = m_Figure.Get();
    // Looked up every frame, since the model can go while the figure still stands.
    WorkerActionModel* model = figure ? Model() : nullptr;
    if (!model) {
        return;
    }
    const Vector3 pos = model->Pos;
    if (model->ActionState() == WorkerActionState::Move) {
        // The node still stands where the last frame put it, so the line from there to the model's
        // new position is the direction of travel. The turn therefore has to come before `Place`:
        // afterwards the two points would nearly coincide and give no direction.
        TurnToward(*figure, pos, dt);
    } else if (model->TargetPos.SqrMagnitude() >= kZeroSqr) {
        // A standing worker turns toward its target, and keeps its facing when the target is
        // unset.
        TurnToward(*figure, model->TargetPos, dt);
    }
    // The board's height is added to the drawn position alone. The model's own height stays as it
    // is, so nothing adds up from frame to frame.
    const float board = City::FloatPhysics::I().GetBoardHeight(pos.x, pos.z, m_Board);
    WorkerRender::Place(*figure, Vector3(pos.x, pos.y + board, pos.z), m_Placement);
}

Quaternion WorkerRController::LookRotationTo(Vector3 from, Vector3 to, Quaternion current)
{
    Vector3 offset = to - from;
    // Without the height the figure turns about the vertical axis and does not tilt toward a
    // higher or lower point.
    offset.y = 0;
    // Points this close give no dependable direction, so the present rotation is kept.
    if (offset.Magnitude() <= 0.01F) {
        return current;
    }
    return Quaternion::LookRotation(offset, Vector3::Up);
}

Quaternion WorkerRController::TurnTowards(Quaternion current, Quaternion wanted, float dt)
{
    const float d = Quaternion::Dot(current, wanted);
    if (d > kSameRotation) {
        return current;
    }
    // A dot product near -1 is the same orientation written with opposite signs. The angle below
    // would be close to 0 and useless as a divisor, so the wanted rotation is taken directly.
    if (std::abs(d) > kSameRotation) {
        return wanted;
    }
    // The dot product of two unit quaternions is the cosine of half the angle between them: 0.7071
    // gives 2 * 0.7854 = 1.5708 rad, or 90 degrees. The absolute value picks the shorter way
    // round.
    const float angle = 2 * std::acos(std::abs(d)) * kRadToDeg;
    // The share of the way left that this frame covers, which keeps the speed even whatever the
    // angle. At 450 degrees a second, 0.02 s cover 9 degrees, so 90 degrees left give 0.1. The cap
    // at 1 prevents turning past the goal.
    const float t = std::min(1.0F, dt * RotateSpeed / angle);
    return Quaternion::Slerp(current, wanted, t);
}

void WorkerRController::FaceAtOnce(Vector3 point)
{
    // The render must be there; `ApplyState` has checked it before it calls this.
    const Ref<Node> go = m_WorkerRender->GameObject();
    if (go) {
        go->SetRotation(LookRotationTo(go->Position(), point, go->Rotation()));
    }
}

void WorkerRController::TurnToward(engine::Node& go, Vector3 point, float dt)
{
    // The pose version and the point together tell whether the last finding still holds. While
    // both are unchanged and the figure was facing the point, the rotation need not be worked out
    // again. The comparison is exact, so the slightest move of the point brings a new check.
    const std::uint32_t pose = go.PoseVersion();
    if (m_Facing && pose == m_FacingPose && point.x == m_FacingPoint.x && point.y == m_FacingPoint.y &&
        point.z == m_FacingPoint.z) {
        return;
    }
    const Quaternion current = go.Rotation();
    const Quaternion wanted = LookRotationTo(go.Position(), point, current);
    // Facing its way already, it keeps its pose, and its bones' poses with it, whatever the time.
    m_Facing = Quaternion::Dot(current, wanted) > kSameRotation;
    if (m_Facing) {
        m_FacingPose = pose;
        m_FacingPoint = point;
        return;
    }
    const Quaternion turned = TurnTowards(current, wanted, dt);
    // Written only when a component differs, so an unchanged rotation does not touch the node.
    if (turned.x != current.x || turned.y != current.y || turned.z != current.z || turned.w != current.w) {
        go.SetRotation(turned);
    }
}

} // namespace Q7::ScriptGame::Worker

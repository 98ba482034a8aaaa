#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "game/Fwd.h"
#include "game/city/building/FloatPhysics.h"
#include "game/city/worker/WorkerModelHandle.h"
#include "game/workers/ConstWorker.h"
#include "game/workers/WorkerTypes.h"
#include "game/workers/render/WorkerRender.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Q7::ScriptGame::City {
class LCityWorker;
} // namespace Q7::ScriptGame::City

namespace Q7::ScriptGame::Worker {

class WorkerActionModel;

/// Makes a worker's figure follow its logic: each frame it stands at the model's position on the floating board and
/// turns towards where it goes; at each change of action it is shown or hidden and starts the animation of the new
/// state. Main thread only.
///
/// It starts a line of memory, so that what a frame reads of it, up to the board under the figure, lies in its first
/// three lines and no more.
class alignas(64) WorkerRController final : public Object
{
public:
    /// Degrees a second: the workers' turn speed, which the worker constants hold.
    static constexpr float RotateSpeed = ConstWorker::RotateSpeed;

    WorkerRController(Ptr<WorkerRender> render, std::int64_t workerId);

    void SetActive(bool active);
    void DeInit();

    /// The animation of a state, in the given surroundings; empty for none.
    static std::string_view AnimationOf(WorkerActionState state, WorkerEnvState env);

    struct StateAnimation
    {
        WorkerActionState State;
        std::string_view Animation;
    };
    /// The states whose animation does not depend on the surroundings.
    static constexpr std::array<StateAnimation, 12> m_ActionStateMapAni{{
        {WorkerActionState::Loading, ConstWorker::AnimationGet},
        {WorkerActionState::Unload, ConstWorker::AnimationPlace},
        {WorkerActionState::Knock, ConstWorker::AnimationKnock},
        {WorkerActionState::KnockStand, ConstWorker::AnimationStandKnock},
        {WorkerActionState::Collection, ConstWorker::AnimationCollect},
        {WorkerActionState::Diving, ConstWorker::AnimationDive},
        {WorkerActionState::Debarkation, ConstWorker::AnimationUp},
        {WorkerActionState::OutOfHome, ConstWorker::AnimationBorn},
        {WorkerActionState::TakeFood, ConstWorker::AnimationGetFood},
        {WorkerActionState::Sleep, ConstWorker::AnimationSleep},
        {WorkerActionState::WakeUp, ConstWorker::AnimationWakeUp},
        {WorkerActionState::Rescue, ConstWorker::AnimationCollect},
    }};
    /// A relaxing worker plays one of these, drawn at random.
    static constexpr std::array<std::string_view, 3> m_RelaxAniList{
        ConstWorker::AnimationIdle, ConstWorker::AnimationIdle1, ConstWorker::AnimationIdle2};
    /// The rotation that turns from `current` towards `wanted` in `dt`, at `RotateSpeed` at most.
    static base::Quaternion TurnTowards(base::Quaternion current, base::Quaternion wanted, float dt);
    /// The rotation that looks from `from` to `to` across the ground; `current` when they are within 0.01.
    static base::Quaternion LookRotationTo(base::Vector3 from, base::Vector3 to, base::Quaternion current);

    std::int64_t WorkerId() const { return m_WorkerId; }

private:
    class Directory;

    WorkerActionModel* Model();
    void ApplyState(WorkerActionState state);
    void Update(float dt);
    void FaceAtOnce(base::Vector3 point);
    void TurnToward(engine::Node& go, base::Vector3 point, float dt);

    // What a frame reads, together, in the order that it reads it, before anything else. The figure's node and where
    // it was placed are kept here, not only in the render, so that a frame of a thousand workers does not visit each
    // one's render as well.
    City::WorkerModelHandle<WorkerActionModel> m_Model;
    // Where the figure faced its point at the pose of that version, so that a figure that stands facing its point
    // is not turned again until it or the point moves.
    std::uint32_t m_FacingPose = 0;
    bool m_Facing = false;
    bool m_IsActive = false;
    Ref<Node> m_Figure;
    WorkerRender::Placement m_Placement;
    base::Vector3 m_FacingPoint;
    City::FloatPhysics::BoardProbe m_Board;
    // Not read by a frame: the render is there while the figure is.
    Ptr<WorkerRender> m_WorkerRender;
    std::int64_t m_WorkerId = 0;
};

} // namespace Q7::ScriptGame::Worker

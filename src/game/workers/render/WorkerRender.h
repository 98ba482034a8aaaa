#pragma once

#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Q7::ScriptCore {
class QELActor;
} // namespace Q7::ScriptCore

namespace Q7::ScriptGame::Worker {

/// A worker's figure: its model and the actor that animates it. It plays a worker's animations as act sets, one of its
/// own at a time, and turns the clips' events into sounds and effects. Main thread only.
class WorkerRender final : public Object
{
public:
    static constexpr int c_AniLayer = 0;
    static constexpr std::string_view c_ParamCycleOffset = "CycleOffset";

    /// Sets the animator's cycle offset, walk speed and climb speed, and hears the clips' events.
    WorkerRender(Ref<Node> go, Ptr<QELActor> actor);

    /// The worker's animation of that name: its own act set, else the general one with the name as a variable.
    void PlayAnimationAct(const std::string& stateName);
    /// That act set, with no fallback.
    void PlayAnimationActByActName(const std::string& actName);
    void SetAnimationParma(const std::string& name, float value);
    void DeInit();

    base::Vector3 Position() const;
    /// Where a node was last placed, and its pose just after.
    struct Placement
    {
        base::Vector3 At;
        std::uint32_t Pose = 0;
        bool IsPlaced = false;
    };
    /// Places the node at that point of the world. Asked every frame, it places again only a node that was placed
    /// elsewhere or that, or a node above it, moved since.
    static void Place(engine::Node& node, base::Vector3 position, Placement& placement);
    /// Places the figure so.
    void SetPosition(base::Vector3 position);
    const Ref<Node>& GameObject() const { return m_go; }
    const Ref<Node>& Transform() const { return m_go; }
    const Ptr<QELActor>& Actor() const { return m_Actor; }

    /// The events that clips raise: "AudioEvent", "EffectEvent" and "EffectRemoveEvent".
    static void OnAnimationEvent(const std::string& functionName, const std::string& param, const Ref<Node>& go);
    static void OnAnimationEvent(const std::string& functionName, int param, const Ref<Node>& go);

private:
    /// Cancels the running set, then starts `actName`; with `fallback`, the general set when it has no data.
    void StartAct(const std::string& actName, const std::string* fallback);

    Ref<Node> m_go;
    Placement m_Placement;
    Ptr<QELActor> m_Actor;
    std::int64_t m_CurrentAnimActCookie = 0;
};

/// Raises the same sounds and effects for a plain animated model: the engine calls its methods by their names.
class AnimationEventTrigger final : public engine::Component
{
public:
    void AudioEvent(const std::string& eventName);
    void EffectEvent(int displayKeyID);
    void EffectRemoveEvent(int displayKeyID);
};

} // namespace Q7::ScriptGame::Worker

#pragma once

#include "actors/Fwd.h"
#include "actors/actor/ActorComponentHost.h"
#include "actors/actor/SpeedControlType.h"
#include "base/math/Color.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "base/object/CallbackList.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Task.h"
#include "ui/pointer/EventTriggerType.h"
#include "ui/pointer/PointerHandler.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Renderer;
}

namespace QEL {
class AssetCachePool;
class EventTriggerListener;
} // namespace QEL

namespace Q7::ScriptCore {

class ActorUvAnim;
class AnimatorWrapper;

/// The handle on one displayed model. The actor owns a node of its own, which exists from the start of a load, and
/// loads the model under it; callers place, parent and show the node, while animation, colours and layers work on
/// the model. A load that arrives after the actor was unloaded, or after a newer load began, only destroys what it
/// brought. Main thread only.
class QELActor : public Object, public ActorComponentHost<QELActor>
{
public:
    using LoadHandler = Action<const Ref<Node>&>;

    QELActor(std::int64_t id, std::string name);
    ~QELActor() override;

    const std::int64_t ID;
    const std::string& Name() const { return m_Name; }
    bool IsLoaded() const { return m_IsLoaded; }
    bool IsGlitter() const { return m_IsGlitter; }
    void SetIsGlitter(bool glitter) { m_IsGlitter = glitter; }
    const Vector3& CurrentLookAtPosition() const { return m_CurrentLookAtPosition; }
    const std::string& AssetPath() const { return m_AssetPath; }

    /// The actor's node, empty after `Unload`; the model, the loaded instance under the node, or the node itself
    /// for an empty path.
    using ActorComponentHost::m_ActorNode;
    using ActorComponentHost::m_GameObject;
    Ref<AnimatorWrapper> m_AnimatorWrapper;

    // ---- Loading

    void Load(const std::string& assetPath, bool async, const Ptr<QEL::AssetCachePool>& resCache);
    void LoadWithSceneObject(const Ref<Node>& obj);
    /// Puts a new model under the node in place of the current one.
    void ReplaceSceneObject(const std::string& assetPath, bool async);
    /// Tells the pre-unload handlers, hands the model to the cache when one is given, and destroys the node.
    void Unload(const Ptr<QEL::AssetCachePool>& resCache);
    void SetAssetLoadHandler(LoadHandler handler) { m_OnAssetLoadHandler = std::move(handler); }
    void ClearEventHandlers();

    // ---- Animation; without an animator wrapper nothing happens.

    void SetAnimation(const std::string& aniName, SpeedControlType speedType, float t, bool forceReplay = false);
    void PlayAnimation(const Ref<AnimatorWrapper>& wrapper, const std::string& animationName,
                       SpeedControlType speedType, float t);
    void SetSpeedFactor(SpeedControlType type, float speedFactor);
    /// 1 for a type that has no factor yet.
    float SpeedFactor(SpeedControlType type) const;
    const std::map<SpeedControlType, float>& TimeScaleMap() const { return m_TimeScaleMap; }
    void PauseAnimation();
    void ResumeAnimation();
    bool IsPlayingAnimation(const std::string& name) const;
    bool IsPlayingAnimation(const std::vector<std::string>& names) const;
    bool HasState(const std::string& aimName) const;
    /// No animator tells it: always false.
    bool IsLoopAnimationPlaying(const std::string& animName) const;
    float GetCurrentNormalizedTime() const;
    std::vector<std::string> GetAnimationNames() const;
    float GetAnimatorValue(const std::string& name) const;
    void SetAnimatorValue(const std::string& name, float value);
    void SetAnimatorValue(const std::string& name, int value);

    using StringEvent = Callback<void(const std::string&, const std::string&)>;
    using IntEvent = Callback<void(const std::string&, int)>;
    using FloatEvent = Callback<void(const std::string&, float)>;
    /// A later registration replaces an earlier one, whoever made it.
    void RegisterAnimationEventCallback(const Object* owner, StringEvent stringEventCallback, IntEvent intEventCallback,
                                        FloatEvent floatEventCallback);
    /// Only the owner of the current registration may remove it.
    void UnregisterAnimationEventCallback(const Object* owner);

    // ---- Components and typed events: see `ActorComponentHost`.

    int CountActorEventHandlers() const { return m_EventHandlers.Count(); }
    /// The executor of the pre-unload notice.
    static void ExecuteBeforeUnload(IActorPreUnloadEventHandler* handler, QELActor& actor);

    // The model's components, under the names that older callers use.
    template <class T>
    Ref<T> GetSceneObjectComponent() const
    {
        return GetGameObjectComponent<T>();
    }
    template <class T>
    Ref<T> AddSceneObjectComponent()
    {
        return AddGameObjectComponent<T>();
    }
    template <class T>
    Ref<T> CheckSceneObjectComponent()
    {
        return CheckGameObjectComponent<T>();
    }
    const std::vector<Ref<engine::Renderer>>& GetRenderers() const { return m_Renderers; }
    /// The first node of that name below the model; none without a model.
    Ref<Node> FindTransformInChild(const std::string& name) const;

    // ---- Placement and visibility

    Vector3 position() const;
    Vector3 GetPosition() const { return position(); }
    /// The model's place inside the node.
    Vector3 internalLocalPosition() const;
    void SetInternalLocalPosition(const Vector3& pos) { SetPositionOffset(pos); }
    void SetPosition(const Vector3& pos);
    Vector3 localPosition() const;
    void SetLocalPosition(const Vector3& pos);
    void SetPositionOffset(const Vector3& offset);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& rotation);
    void LookAt(const Vector3& targetPosition);
    void SetDirection(Vector3 direction);
    Vector3 GetScale() const;
    void SetScale(const Vector3& scale);
    /// The model's transform; none without a model.
    const Ref<Node>& ActorTransform() const { return m_GameObject; }
    const Ref<Node>& ActorNode() const { return m_ActorNode; }
    bool IsAttachedGONull() const { return !m_GameObject; }
    void SetParent(const Ref<Node>& parent, bool worldPositionStays);
    void SetActive(bool isActive);
    void SetSceneObjectActive(bool active);
    /// The model's own flag.
    bool IsActive() const;
    void SetLayer(int layerId);

    // ---- Pointer events, through the model's or the node's `EventTriggerListener`, found on first use

    /// Only on the node; a missing listener is a logged warning.
    base::CallbackId AddListener(QEL::EventTriggerType eventType, QEL::PointerHandler handler);
    /// On the node, else on the model. With `unique`, the call that first finds the listener first drops every
    /// handler of the type.
    base::CallbackId AddListener(QEL::EventTriggerType eventType, QEL::PointerHandler handler, bool unique);
    /// No handler removes all of the type.
    void RemoveListener(QEL::EventTriggerType type, base::CallbackId handler = {});

    // ---- Appearance, through each renderer's property block, so that materials are not copied.

    void SetColor(const std::string& name, const Color& color);
    void SetColor(const std::string& name, float r, float g, float b, float a) { SetColor(name, Color(r, g, b, a)); }
    void SetFloat(const std::string& name, float value);
    /// On each renderer's own copies of its materials.
    void SetColorWithOutBlock(const std::string& name, const Color& color);

private:
    Task<> LoadAsync(std::string assetPath, Ptr<QEL::AssetCachePool> resCache, std::uint64_t load);
    Task<> ReplaceAsync(std::string assetPath, std::uint64_t load);
    /// The arrival of load `load`; a load that is stale or outlived its node only destroys what it brought.
    void OnAssetLoaded(const Ref<Node>& obj, std::uint64_t load);
    void TakeModel(const Ref<Node>& obj);
    /// Finds or makes the model's animator wrapper and its UV animation.
    void FindAnimation(const Ref<Node>& model);
    void CreateNode(const Vector3& position);
    void ApplySpeed(float speed);

    std::string m_Name;
    bool m_IsLoaded = false;
    bool m_IsGlitter = false;
    Vector3 m_CurrentLookAtPosition;
    std::string m_AssetPath;
    std::string m_CurrentAnimationState;
    SpeedControlType m_SpeedControlType = SpeedControlType::Constant;
    std::map<SpeedControlType, float> m_TimeScaleMap;
    std::vector<Ref<engine::Renderer>> m_Renderers;
    Ref<ActorUvAnim> m_UvAnim;
    Ref<QEL::EventTriggerListener> m_EventTriggerListener;
    LoadHandler m_OnAssetLoadHandler;
    Ref<const Object> m_AnimationEventListener;
    /// Counts the loads begun, so that only the latest may deliver its model.
    std::uint64_t m_Load = 0;
};

} // namespace Q7::ScriptCore

#pragma once

#include "actors/Fwd.h"
#include "base/math/Color.h"
#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "engine/render/PropertyId.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptCore {

/// Groups effects for the per-type count limit.
enum class EffectCacheType
{
    Normal = 0,
    Finite = 1,
    Battle = 2,
};
ENUM_NAMES(EffectCacheType, Normal, Finite, Battle)

/// One pooled effect: an empty node of its own, which callers place, parent and show, and the loaded asset below it.
/// A caller holds it only until it removes it; then the same handle may serve another caller. Main thread only.
class Effect : public Object
{
public:
    using LoadedCallback = Action<const Ptr<Effect>&>;

    /// The particle colours that `SetMaterialColor` sets.
    static const engine::PropertyId InnerColor;
    static const engine::PropertyId OuterColor;
    static const engine::PropertyId DeepColor;
    static const engine::PropertyId MainColor;

    explicit Effect(std::string path);
    ~Effect() override;

    std::int32_t GId = 0;
    std::string Path;
    /// The asset has loaded into the handle, so a reuse shows it without loading.
    bool IsLoaded = false;
    /// Server time in milliseconds at which the manager releases it; below 1, never.
    std::int64_t ReleaseTime = -1;
    EffectCacheType cacheType = EffectCacheType::Normal;
    Ref<Node> Obj;
    /// Called once when the effect is released or destroyed, then cleared.
    LoadedCallback OnCloseCallback;

    void Destroy(bool isDestroy = false);

    Ref<Node> transform() const { return Obj; }
    Ref<Node> Parent() const;
    void SetParent(const Ref<Node>& parent);
    bool Active() const { return Obj && Obj->ActiveSelf(); }
    void SetActive(bool active);
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Vector3 LocalPosition() const;
    void SetLocalPosition(const Vector3& position);
    Vector3 Rotation() const;
    void SetRotation(const Vector3& euler);
    Vector3 LocalRotation() const;
    void SetLocalRotation(const Vector3& euler);
    Vector3 LocalScale() const;
    void SetLocalScale(const Vector3& scale);

    const Ref<Node>& InnerFxObj() const { return m_InnerFxObj; }
    bool InnerFxObjActive() const { return m_InnerFxObjActive; }
    void SetInnerFxObjActive(bool active);

    void LoadInnerFx(LoadedCallback callback);
    void LoadInnerFxSync(LoadedCallback callback);
    /// Drops the callback of a load that is still on its way; the instance still joins the handle when it arrives.
    void ForgetPendingLoad() { m_OnEffectLoaded = nullptr; }
    void SetEffectEntity(const Ref<Node>& instance);
    void Reset();
    void SetMaterialColor(const base::Color32& color);
    void SetParticleSystemRendererShow(bool show);

private:
    Task<> LoadInnerFxAsync(std::string path);
    void OnInnerFxLoaded(const Ref<Node>& instance);

    bool m_InnerFxObjActive = true;
    Ref<Node> m_InnerFxObj;
    LoadedCallback m_OnEffectLoaded;
};

} // namespace Q7::ScriptCore

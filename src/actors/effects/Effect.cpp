/*
 * Gives each effect an empty node at once and hangs the loaded asset below it later, so callers
 * can place, parent and show the effect before the asset is there. The transform methods work on
 * that outer node and fall back to neutral values once it is gone. A successful load, waited for
 * or not, ends in OnInnerFxLoaded, which attaches the instance and then calls back. Giving an
 * effect up goes through EffectManager, which calls Reset before the handle returns to its pool.
 */
#include "actors/effects/Effect.h"

#include "actors/effects/EffectManager.h"
#include "core/app/GameConfig.h"
#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Destroy.h"

namespace Q7::ScriptCore {
const engine::PropertyId Effect::InnerColor("_InnerColor");
const engine::PropertyId Effect::OuterColor("_OuterColor");
const engine::PropertyId Effect::DeepColor("_DeepColor");
const engine::PropertyId Effect::MainColor("_TintColor");

Effect::Effect(std::string path) : Path(std::move(path)), Obj(Node::Create("Effect")) {}

Effect::~Effect() = default;

// Removal goes by id, so an effect that is no longer in use is left alone.
void Effect::Destroy(bool)
{
    EffectManager::I().RemoveEffect(GId);
}

Ref<Node> Effect::Parent() const
{
    return Obj ? Obj->Parent() : Ref<Node>();
}

// A null parent is ignored, so this cannot detach the effect; the node stays where it was.
void Effect::SetParent(const Ref<Node>& parent)
{
    if (Obj && parent) {
        Obj->SetParent(parent, false);
    }
}

void Effect::SetActive(bool active)
{
    if (Obj) {
        Obj->SetActive(active);
    }
}

Vector3 Effect::Position() const
{
    return Obj ? Obj->Position() : Vector3::Zero;
}

void Effect::SetPosition(const Vector3& position)
{
    if (Obj) {
        Obj->SetPosition(position);
    }
}

Vector3 Effect::LocalPosition() const
{
    return Obj ? Obj->LocalPosition() : Vector3::Zero;
}

void Effect::SetLocalPosition(const Vector3& position)
{
    if (Obj) {
        Obj->SetLocalPosition(position);
    }
}

Vector3 Effect::Rotation() const
{
    return Obj ? Obj->EulerAngles() : Vector3::Zero;
}

void Effect::SetRotation(const Vector3& euler)
{
    if (Obj) {
        Obj->SetEulerAngles(euler);
    }
}

Vector3 Effect::LocalRotation() const
{
    return Obj ? Obj->LocalEulerAngles() : Vector3::Zero;
}

void Effect::SetLocalRotation(const Vector3& euler)
{
    if (Obj) {
        Obj->SetLocalEulerAngles(euler);
    }
}

// Without a node the scale reads as one, its neutral value, where positions and rotations read as
// zero.
Vector3 Effect::LocalScale() const
{
    return Obj ? Obj->LocalScale() : Vector3::One;
}

void Effect::SetLocalScale(const Vector3& scale)
{
    if (Obj) {
        Obj->SetLocalScale(scale);
    }
}

// The choice is remembered even before the asset exists; OnInnerFxLoaded applies it when the
// instance arrives.
void Effect::SetInnerFxObjActive(bool active)
{
    m_InnerFxObjActive = active;
    if (m_InnerFxObj) {
        m_InnerFxObj->SetActive(active);
    }
}

void Effect::LoadInnerFx(LoadedCallback callback)
{
    if (IsLoaded) {
        return;
    }
    // Raised before the load ends, so a second call meanwhile starts nothing and its callback is
    // not kept. OnInnerFxLoaded lowers it again if the load fails.
    IsLoaded = true;
    m_OnEffectLoaded = std::move(callback);
    LoadInnerFxAsync(Path);
}

// Takes the path by value, so the coroutine holds its own copy across the await.
Task<> Effect::LoadInnerFxAsync(std::string path)
{
    const Ref<Node> instance = co_await QEL::ResourceMgr::LoadGameObjectAsync(path);
    OnInnerFxLoaded(instance);
}

void Effect::LoadInnerFxSync(LoadedCallback callback)
{
    m_OnEffectLoaded = std::move(callback);
    const Ref<Node> instance = QEL::ResourceMgr::LoadGameObject(Path);
    // Raised before OnInnerFxLoaded runs the callback, which therefore sees a loaded effect.
    IsLoaded = true;
    if (instance) {
        OnInnerFxLoaded(instance);
    } else {
        // A failed load leaves nothing to reuse: the next use of the handle loads again.
        IsLoaded = false;
        m_OnEffectLoaded = nullptr;
    }
}

void Effect::OnInnerFxLoaded(const Ref<Node>& instance)
{
    // A failure is only logged: the waiting callback is dropped without a call, and the lowered
    // flag lets the next use load again.
    if (!instance) {
        QEL::D::Error("Effect ASyncLoad go == null, fullResPath: {0}", Path);
        IsLoaded = false;
        m_OnEffectLoaded = nullptr;
        return;
    }
    // A path outside the effect root is reported, but the effect is still attached and shown.
    if (!Path.starts_with(QEL::GameConfig::EffectResRoot)) {
        QEL::D::Error("EffectManager:{0}不在{1}下，无法动态管理内存", Path, QEL::GameConfig::EffectResRoot);
    }
    // The outer node can be destroyed while the load is on its way. The instance would then have
    // no owner, so it is destroyed here.
    if (!Obj) {
        QEL::D::I().Warning("Effect AsyncLoad complete! but owner Obj == null, fullResPath: {0}", Path);
        engine::Destroy(instance);
        return;
    }
    m_InnerFxObj = instance;
    instance->SetActive(m_InnerFxObjActive);
    SetEffectEntity(instance);
    // Taken out of the member before the call, so it runs once and a load started inside it can
    // store its own callback.
    const LoadedCallback loaded = std::exchange(m_OnEffectLoaded, nullptr);
    try {
        loaded(this);
    } catch (...) {
        QEL::D::Exception("Effect loaded callback");
    }
}

void Effect::SetEffectEntity(const Ref<Node>& instance)
{
    if (instance && Obj) {
        instance->SetParent(Obj, false);
    }
}

// Clears what one user leaves behind and ends with the node inactive. The loaded asset and
// IsLoaded stay, which is what lets the next user skip the load; id and cache type are overwritten
// by the next CreateEffect.
void Effect::Reset()
{
    ReleaseTime = -1;
    if (Obj) {
        Obj->SetPosition(Vector3::Zero);
        Obj->SetLocalPosition(Vector3::Zero);
        Obj->SetRotation(Quaternion::Identity);
        Obj->SetLocalRotation(Quaternion::Identity);
        Obj->SetLocalScale(Vector3::One);
        Obj->SetActive(false);
    }
    OnCloseCallback = nullptr;
}

void Effect::SetMaterialColor(const base::Color32& color)
{
    if (!Obj) {
        return;
    }
    // Scales bytes to the range 0 to 1: 255 becomes 1 and 51 becomes 0.2.
    const base::Color value(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    for (const Ref<engine::ParticleSystem>& system : Obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // Only renderers that share a node with a particle system are tinted; others below the
        // effect keep their colours.
        if (const Ref<engine::Renderer> renderer = system->GetNode()->GetComponent<engine::Renderer>()) {
            for (const Ptr<engine::Material>& material : renderer->OwnMaterials()) {
                material->SetColor(InnerColor, value);
                material->SetColor(OuterColor, value);
                material->SetColor(DeepColor, value);
                material->SetColor(MainColor, value);
            }
        }
    }
}

// Switches the renderers alone and leaves the active flag of the nodes untouched, unlike
// SetActive.
void Effect::SetParticleSystemRendererShow(bool show)
{
    if (!Obj) {
        return;
    }
    for (const Ref<engine::ParticleSystem>& system : Obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (const Ref<engine::Renderer> renderer = system->GetNode()->GetComponent<engine::Renderer>()) {
            renderer->SetEnabled(show);
        }
    }
}

} // namespace Q7::ScriptCore

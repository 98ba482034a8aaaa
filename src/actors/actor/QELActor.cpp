/*
 * Holds a model under a node of its own and passes transforms, visibility, layers, shader values
 * and pointer listeners on to them. Apart from an empty path, which makes the node itself the
 * model, every way of loading ends in OnAssetLoaded. That accepts a result only if its load number
 * is still the current one. Load, ReplaceSceneObject and Unload each move the number on, so a late
 * result is destroyed. While node or model is missing, getters return neutral values and setters
 * do nothing.
 */
#include "actors/actor/QELActor.h"

#include "core/log/D.h"
#include "core/pool/AssetCachePool.h"
#include "core/resource/ResourceMgr.h"
#include "core/scene/Hierarchy.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "ui/pointer/EventTriggerListener.h"

#include <cmath>

namespace Q7::ScriptCore {

QELActor::QELActor(std::int64_t id, std::string name)
    : ID(id),
      m_Name(name.empty() ? std::to_string(id) : std::move(name)),
      m_TimeScaleMap{{SpeedControlType::Constant, 1.0f}, {SpeedControlType::ShowTime, 1.0f}}
{}

QELActor::~QELActor() = default;

// Load comes through here with a zero position, so loading again does not carry over the transform
// of the earlier node.
void QELActor::CreateNode(const Vector3& position)
{
    if (m_ActorNode) {
        engine::Destroy(m_ActorNode);
    }
    m_ActorNode = Node::Create(m_Name);
    m_ActorNode->SetPosition(position);
}

void QELActor::Load(const std::string& assetPath, bool async, const Ptr<QEL::AssetCachePool>& resCache)
{
    CreateNode(Vector3::Zero);
    m_IsGlitter = false;
    m_AssetPath = assetPath;
    m_IsLoaded = false;
    // If this makes the number 4 and another load makes it 5 before the asset arrives, the result
    // marked 4 no longer matches and is dropped.
    const std::uint64_t load = ++m_Load;
    if (assetPath.empty()) {
        m_IsLoaded = true;
        // Node and model are now the same object. That is why other methods compare the two before
        // they move, release or destroy the model. The handler runs within this call even for an
        // asynchronous load.
        m_GameObject = m_ActorNode;
        m_OnAssetLoadHandler(m_GameObject);
        return;
    }
    if (resCache && async) {
        resCache->LoadAsync(assetPath, {this, [this, load](Ref<Node> obj) { OnAssetLoaded(obj, load); }});
    } else if (resCache) {
        OnAssetLoaded(resCache->Load(assetPath), load);
    } else if (async) {
        LoadAsync(assetPath, nullptr, load);
    } else {
        OnAssetLoaded(QEL::ResourceMgr::LoadGameObject(assetPath), load);
    }
}

// The path is taken by value because the coroutine can outlive the caller's string once it is
// suspended.
Task<> QELActor::LoadAsync(std::string assetPath, Ptr<QEL::AssetCachePool>, std::uint64_t load)
{
    const Ref<Node> obj = co_await QEL::ResourceMgr::LoadGameObjectAsync(assetPath);
    OnAssetLoaded(obj, load);
}

void QELActor::LoadWithSceneObject(const Ref<Node>& obj)
{
    // The node starts at the object's position and TakeModel then zeroes the object's local
    // position, so the object stays where it was. Its own rotation is reset.
    CreateNode(obj ? obj->Position() : Vector3::Zero);
    // With no path, Unload does not hand the object to a cache.
    m_AssetPath.clear();
    m_IsLoaded = true;
    OnAssetLoaded(obj, ++m_Load);
}

// Swaps the model but keeps the node, and with it the actor's position, rotation and scale. An
// empty path, an unknown asset or a missing node leaves the old model in place.
void QELActor::ReplaceSceneObject(const std::string& assetPath, bool async)
{
    if (assetPath.empty() || !QEL::ResourceMgr::Exists(assetPath) || !m_ActorNode) {
        return;
    }
    m_IsGlitter = false;
    m_AssetPath = assetPath;
    // The old model is destroyed, not returned to a cache. If it is the node itself it must stay,
    // as the new model goes below it.
    if (m_GameObject && m_GameObject != m_ActorNode) {
        engine::Destroy(m_GameObject);
    }
    m_GameObject = nullptr;
    m_IsLoaded = false;
    const std::uint64_t load = ++m_Load;
    if (async) {
        ReplaceAsync(assetPath, load);
    } else {
        OnAssetLoaded(QEL::ResourceMgr::LoadGameObject(assetPath), load);
    }
}

Task<> QELActor::ReplaceAsync(std::string assetPath, std::uint64_t load)
{
    const Ref<Node> obj = co_await QEL::ResourceMgr::LoadGameObjectAsync(assetPath);
    OnAssetLoaded(obj, load);
}

void QELActor::OnAssetLoaded(const Ref<Node>& obj, std::uint64_t load)
{
    if (load != m_Load || !m_ActorNode) {
        // Unloaded or superseded meanwhile: what arrives has no place.
        if (obj) {
            engine::Destroy(obj);
        }
        return;
    }
    // A failed load also counts as finished: the actor is loaded but has no new model, and the
    // handler is not called.
    m_IsLoaded = true;
    if (!obj) {
        QEL::D::Error("[Actor] Failed to load game object '{0}'", m_AssetPath);
        return;
    }
    // Comes before the handler, which can then use the model, its animation and its renderers
    // through the actor.
    TakeModel(obj);
    m_OnAssetLoadHandler(obj);
}

void QELActor::TakeModel(const Ref<Node>& obj)
{
    m_GameObject = obj;
    if (obj != m_ActorNode) {
        // A model from a cache may still carry the state of its last use, and Unload switched it
        // off before its release, so position, rotation and activity are set afresh.
        obj->SetParent(m_ActorNode, false);
        obj->SetLocalPosition(Vector3::Zero);
        obj->SetLocalRotation(Quaternion::Identity);
        obj->SetActive(true);
    }
    FindAnimation(obj);
    // SetColor and SetFloat work from this list, so renderers added to the model later are not
    // reached by them.
    m_Renderers = obj->GetComponentsInChildren<engine::Renderer>(true);
}

void QELActor::Unload(const Ptr<QEL::AssetCachePool>& resCache)
{
    // Handlers are told first, while node and model still exist, and are cleared only after that.
    TriggerEvent<IActorPreUnloadEventHandler>(
        [](IActorPreUnloadEventHandler& handler, QELActor& actor) { ExecuteBeforeUnload(&handler, actor); });
    // Only a separate model with an asset path goes back to the pool. It has to be handed over
    // before the node that it hangs under is destroyed.
    if (resCache && !m_AssetPath.empty() && m_GameObject && m_GameObject != m_ActorNode) {
        m_GameObject->SetActive(false);
        resCache->Release(m_AssetPath, m_GameObject);
    }
    ClearEventHandlers();
    if (m_ActorNode) {
        engine::Destroy(m_ActorNode);
    }
    m_ActorNode = nullptr;
    m_IsLoaded = false;
    // Makes a load that is still under way stale, so its result is destroyed on arrival.
    ++m_Load;
}

void QELActor::ExecuteBeforeUnload(IActorPreUnloadEventHandler* handler, QELActor& actor)
{
    if (handler) {
        handler->OnActorPreUnload(actor);
    }
}

void QELActor::ClearEventHandlers()
{
    m_EventHandlers.Clear();
}

Ref<Node> QELActor::FindTransformInChild(const std::string& name) const
{
    return m_GameObject ? QEL::Common::FindTransformInChild(m_GameObject, name) : Ref<Node>();
}

Vector3 QELActor::position() const
{
    return m_ActorNode ? m_ActorNode->Position() : Vector3::Zero;
}

void QELActor::SetPosition(const Vector3& pos)
{
    if (m_ActorNode) {
        m_ActorNode->SetPosition(pos);
    }
}

Vector3 QELActor::internalLocalPosition() const
{
    return m_GameObject && m_GameObject != m_ActorNode ? m_GameObject->LocalPosition() : Vector3::Zero;
}

Vector3 QELActor::localPosition() const
{
    return m_ActorNode ? m_ActorNode->LocalPosition() : Vector3::Zero;
}

void QELActor::SetLocalPosition(const Vector3& pos)
{
    if (m_ActorNode) {
        m_ActorNode->SetLocalPosition(pos);
    }
}

// Shifts the model inside the node and leaves the actor's own position alone. When the two are one
// object there is no offset to set.
void QELActor::SetPositionOffset(const Vector3& offset)
{
    if (m_GameObject && m_GameObject != m_ActorNode) {
        m_GameObject->SetLocalPosition(offset);
    }
}

// Relative to the parent, like SetRotation, whereas position() and SetPosition use the node's
// Position.
Quaternion QELActor::GetRotation() const
{
    return m_ActorNode ? m_ActorNode->LocalRotation() : Quaternion::Identity;
}

void QELActor::SetRotation(const Quaternion& rotation)
{
    if (m_ActorNode) {
        m_ActorNode->SetLocalRotation(rotation);
    }
}

void QELActor::LookAt(const Vector3& targetPosition)
{
    if (m_ActorNode) {
        m_ActorNode->LookAt(targetPosition);
    }
}

void QELActor::SetDirection(Vector3 direction)
{
    const float length = direction.Magnitude();
    // A vector of (0, 0, 5) becomes (0, 0, 1). One no longer than 0.00001 becomes zero, and the
    // next test then keeps the present rotation, as a zero vector gives no direction to look in.
    direction = length > 0.00001f ? direction / length : Vector3::Zero;
    if (direction.SqrMagnitude() < 1e-10f || !m_ActorNode) {
        return;
    }
    m_ActorNode->SetLocalRotation(Quaternion::LookRotation(direction, Vector3::Up));
}

Vector3 QELActor::GetScale() const
{
    return m_ActorNode ? m_ActorNode->LocalScale() : Vector3::One;
}

void QELActor::SetScale(const Vector3& scale)
{
    if (m_ActorNode) {
        m_ActorNode->SetLocalScale(scale);
    }
}

void QELActor::SetParent(const Ref<Node>& parent, bool worldPositionStays)
{
    if (m_ActorNode) {
        m_ActorNode->SetParent(parent, worldPositionStays);
    }
}

void QELActor::SetActive(bool isActive)
{
    if (m_ActorNode && m_ActorNode->ActiveSelf() != isActive) {
        m_ActorNode->SetActive(isActive);
    }
}

void QELActor::SetSceneObjectActive(bool active)
{
    if (m_GameObject && m_GameObject->ActiveSelf() != active) {
        m_GameObject->SetActive(active);
    }
}

// Reads the model's own flag, not the node's: after SetActive(false) on an actor with a separate
// model, this can still be true.
bool QELActor::IsActive() const
{
    return m_GameObject && m_GameObject->ActiveSelf();
}

namespace {

// Sets the node and, by recursion, all its descendants.
void SetLayerBelow(const Ref<Node>& node, int layerId)
{
    node->SetLayer(layerId);
    for (const Ptr<Node>& child : node->Children()) {
        SetLayerBelow(child, layerId);
    }
}

} // namespace

void QELActor::SetLayer(int layerId)
{
    // Reaches the present model only; one that is loaded later keeps its own layers.
    if (m_GameObject) {
        SetLayerBelow(m_GameObject, layerId);
    }
}

// Goes through each renderer's property block, while SetColorWithOutBlock writes to the materials.
void QELActor::SetColor(const std::string& name, const Color& color)
{
    const engine::PropertyId id(name);
    for (const Ref<engine::Renderer>& renderer : m_Renderers) {
        if (renderer) {
            renderer->EditPropertyBlock().SetColor(id, color);
        }
    }
}

void QELActor::SetFloat(const std::string& name, float value)
{
    const engine::PropertyId id(name);
    for (const Ref<engine::Renderer>& renderer : m_Renderers) {
        if (renderer) {
            renderer->EditPropertyBlock().SetFloat(id, value);
        }
    }
}

base::CallbackId QELActor::AddListener(QEL::EventTriggerType eventType, QEL::PointerHandler handler)
{
    // The component found is kept for later calls. This overload looks on the node alone; the one
    // with `unique` tries the model as well.
    if (!m_EventTriggerListener && m_ActorNode) {
        m_EventTriggerListener = m_ActorNode->GetComponent<QEL::EventTriggerListener>();
    }
    if (!m_EventTriggerListener) {
        QEL::D::I().Warning("Failed to add listener: EventTriggerListener not found.");
        return {};
    }
    return m_EventTriggerListener->AddListener(eventType, std::move(handler));
}

base::CallbackId QELActor::AddListener(QEL::EventTriggerType eventType, QEL::PointerHandler handler, bool unique)
{
    if (!m_EventTriggerListener) {
        if (m_ActorNode) {
            m_EventTriggerListener = m_ActorNode->GetComponent<QEL::EventTriggerListener>();
        }
        if (!m_EventTriggerListener && m_GameObject) {
            m_EventTriggerListener = m_GameObject->GetComponent<QEL::EventTriggerListener>();
        }
        if (m_EventTriggerListener && unique) {
            m_EventTriggerListener->RemoveListener(eventType);
        }
    }
    if (!m_EventTriggerListener) {
        QEL::D::I().Warning("Failed to add listener: EventTriggerListener not found.");
        return {};
    }
    return m_EventTriggerListener->AddListener(eventType, std::move(handler));
}

void QELActor::RemoveListener(QEL::EventTriggerType type, base::CallbackId handler)
{
    if (!m_EventTriggerListener) {
        QEL::D::I().Warning("[Actor] Failed to remove listener: EventTriggerListener not found.");
        return;
    }
    // An empty id asks for removal by event type alone. A failed AddListener returns just such an
    // id, so check it before passing it on.
    if (handler == base::CallbackId{}) {
        m_EventTriggerListener->RemoveListener(type);
    } else {
        m_EventTriggerListener->RemoveListener(type, handler);
    }
}

void QELActor::SetColorWithOutBlock(const std::string& name, const Color& color)
{
    const engine::PropertyId id(name);
    for (const Ref<engine::Renderer>& renderer : m_Renderers) {
        if (renderer) {
            // These writes go to the materials themselves, so the property block keeps what
            // SetColor put there.
            for (const Ptr<engine::Material>& material : renderer->OwnMaterials()) {
                material->SetColor(id, color);
            }
        }
    }
}

} // namespace Q7::ScriptCore

/*
 * Turns mouse presses, moves and releases into calls on the city's render entities. Load and
 * delete events keep a table from collider node ids to entities, and a ray through the pointer is
 * matched against that table to find the entity meant. In a frame the drag step runs first; the
 * click step gets its turn when no drag claims the frame. A tap ends in TapEntity, which may
 * change SelectedContext, the one selection. Unregistering an entity also clears a selection or
 * drag that refers to it, as later frames would otherwise call it again.
 */
#include "game/city/input/CityEntityInteractMgr.h"

#include "actors/actor/QELActor.h"
#include "core/events/EventMgr.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "game/city/menu/BuildingCloverComponent.h"
#include "ui/input/InputMgr.h"

#include <algorithm>
#include <stdexcept>

namespace Q7::ScriptGame::City {

using QEL::EventMgr;

namespace {

// The capabilities by which entities are listed; every render entity has all three.
const std::type_index kCapabilities[] = {typeid(ICityEntityClickable), typeid(ICityEntityDragable),
                                         typeid(ICityEntitySelectable)};

// Gives 0 when the entity, its collider or the collider's node is missing; Register and UnRegister
// then leave the collider table alone.
int32_t ColliderId(const Ref<RCityEntity>& entity)
{
    const Ref<engine::Collider> collider = entity ? entity->Collider() : Ref<engine::Collider>();
    return collider && collider->GetNode() ? collider->GetNode()->InstanceId() : 0;
}

bool IsPlacing(const RCityEntity& entity)
{
    return entity.L && entity.L->State == CityEntityState::Placing;
}

} // namespace

void CityEntityInteractMgr::Init()
{
    EventMgr::I().RegisterEvent(this, &CityEntityInteractMgr::OnEntityLoaded);
    EventMgr::I().RegisterEvent(this, &CityEntityInteractMgr::OnEntityDelete);
}

void CityEntityInteractMgr::DeInit()
{
    // Events stop first, so that no load event adds an entity during the reset. The selection and
    // the drag are dropped without a call to their entities.
    EventMgr::I().UnregisterEvent(this);
    UnRegisterAll();
    SelectedContext = {};
    m_IsDragging = false;
    m_DraggingEntity = nullptr;
    m_DraggingTrans = nullptr;
}

void CityEntityInteractMgr::LateUpdate(float /*dt*/)
{
    if (m_IsActive) {
        InputUpdate();
    }
}

void CityEntityInteractMgr::InputUpdate()
{
    if (!DragStep()) {
        ClickStep();
    }
}

// True means that the drag claims the frame and the click step is skipped. The frame counter
// orders the calls: the press sets 0 and calls no drag method, the next frame counts 1 and calls
// OnDragStart and then OnDragMove, later frames call OnDragMove. A release at count 1 makes no
// drag call, because OnDragStart has not run yet; from count 2 on it calls OnDragEnd.
bool CityEntityInteractMgr::DragStep()
{
    const Vector2 pointer = engine::Input::MousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        // Set even when the entity then refuses the drag, so m_IsDragging and not this reference
        // tells whether a drag runs.
        m_DraggingEntity = ClickEntity(Vector3(pointer.x, pointer.y, 0));
        if (m_DraggingEntity && m_DraggingEntity->TryDrag()) {
            const Ref<engine::Collider> collider = m_DraggingEntity->DragCollider();
            m_DraggingTrans = collider ? collider->GetNode() : Ref<Node>();
            // InputPosition takes its depth from m_DraggingTrans, so the transform has to be set
            // before the offset is measured. The offset keeps the entity from jumping its pivot to
            // the pointer.
            m_DragBeginOffset = m_DraggingTrans ? m_DraggingTrans->Position() - InputPosition() : Vector3();
            m_IsDragging = true;
            m_DraggingFrameCnt = 0;
            return true;
        }
    }
    if (!m_IsDragging) {
        return false;
    }
    ++m_DraggingFrameCnt;
    if (engine::Input::GetMouseButtonUp(0)) {
        m_IsDragging = false;
        if (m_DraggingFrameCnt > 1) {
            // The local copy is not reset if OnDragEnd leads to UnRegister, which clears the
            // member.
            if (const Ref<RCityEntity> dragged = m_DraggingEntity) {
                dragged->OnDragEnd();
            }
            m_DraggingEntity = nullptr;
            m_DraggingTrans = nullptr;
        }
        return true;
    }
    const Ref<RCityEntity> dragged = m_DraggingEntity;
    if (!dragged) {
        // Let go by `UnRegister`: the drag ends without a word to the entity.
        m_IsDragging = false;
        return true;
    }
    if (m_DraggingFrameCnt == 1) {
        dragged->OnDragStart();
    }
    const Vector3 point = InputPosition();
    const float height = dragged->Actor ? dragged->Actor->position().y : 0;
    // With the transform at x 10 and the pointer's point at x 8 on the press, the offset is 2; a
    // pointer point at x 11 then moves the entity to x 13. The height comes from the actor, so a
    // drag moves it in x and z alone.
    dragged->OnDragMove(Vector3(point.x + m_DragBeginOffset.x, height, point.z + m_DragBeginOffset.z));
    return true;
}

void CityEntityInteractMgr::ClickStep()
{
    // Over the UI neither a press nor a release counts, so a release there never taps the entity
    // behind it.
    if (QEL::InputMgr::I().IsPointerOnUI()) {
        return;
    }
    const Vector2 pointer = engine::Input::MousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        m_PointerDownPosition = pointer;
    }
    if (!engine::Input::GetMouseButtonUp(0)) {
        return;
    }
    // A pointer that travelled further than the tolerance was not tapping: a shift of (3, 2) is
    // about 3.6 long and still a tap, (3, 3) is about 4.2 and is not. Exactly 4 still counts.
    if ((pointer - m_PointerDownPosition).Magnitude() > kMoveTolerance) {
        return;
    }
    TapEntity(ClickEntity(Vector3(pointer.x, pointer.y, 0)));
}

void CityEntityInteractMgr::TapEntity(const Ref<RCityEntity>& entity)
{
    if (!entity) {
        return;
    }
    // Read before the entity reacts, since TrySelectEntity below replaces SelectedContext and
    // returns true for a new and a repeated selection alike.
    const bool wasSelected = !SelectedContext.IsNull() && SelectedContext.Object == entity->Context().Object;
    const CityEntityClickOptions options = entity->TryClick();
    if (HasFlag(options, CityEntityClickOptions::Clickable)) {
        entity->OnClick();
    }
    if (HasFlag(options, CityEntityClickOptions::Selected) && TrySelectEntity(entity) && wasSelected) {
        // No word of a selection again; its open ring, which a drag may have carried under the HUD, is judged again.
        if (const Ref<BuildingCloverComponent> clover = entity->GetComponent<BuildingCloverComponent>()) {
            clover->OnTappedAgain();
        }
    }
}

bool CityEntityInteractMgr::SelectEntity(const Ref<RCityEntity>& entity, bool isSelect)
{
    if (isSelect) {
        return TrySelectEntity(entity);
    }
    // The entity argument plays no part here: whatever is selected now is let go.
    TryUnSelectEntity();
    return true;
}

bool CityEntityInteractMgr::TrySelectEntity(const Ref<RCityEntity>& entity)
{
    // The entity is asked even when it is already selected. A refusal leaves the present selection
    // as it was.
    if (!entity || !entity->TrySelect(true, true)) {
        return false;
    }
    const InteractiveContext context = entity->Context();
    if (!SelectedContext.IsNull() && SelectedContext.Object == context.Object) {
        return true;
    }
    const InteractiveContext previous = SelectedContext;
    // The new entity hears of its selection before the old one hears of its loss, and
    // SelectedContext still names the old one during both calls.
    entity->OnSelectedByInput(true, true);
    if (auto* selectable = dynamic_cast<ICityEntitySelectable*>(previous.Object.Get());
        selectable && previous.Object != context.Object) {
        selectable->OnSelectedByInput(false, true);
    }
    SelectedContext = context;
    return true;
}

void CityEntityInteractMgr::TryUnSelectEntity()
{
    const InteractiveContext previous = SelectedContext;
    // Cleared before the call, so that the entity already finds no selection when it is told.
    SelectedContext = {};
    if (auto* selectable = dynamic_cast<ICityEntitySelectable*>(previous.Object.Get())) {
        selectable->OnSelectedByInput(false, true);
    }
}

Ref<RCityEntity> CityEntityInteractMgr::ClickEntity(Vector3 screenPosition) const
{
    if (QEL::InputMgr::I().IsPointerOnUI() || !engine::Camera::Main()) {
        return nullptr;
    }
    return ClickEntityByScreenPos(screenPosition);
}

void CityEntityInteractMgr::ClickEntity(const Ref<RCityEntity>& entity)
{
    if (entity) {
        entity->OnClick();
    }
}

// Goes through the hits in the order that the ray cast returns them and skips colliders that no
// entity registered. The first registered entity is remembered, but the search goes on for one
// being placed: with a normal building hit first and a placed one second, the second is returned.
Ref<RCityEntity> CityEntityInteractMgr::ClickEntityByScreenPos(Vector3 screenPosition) const
{
    const Ref<engine::Camera> camera = engine::Camera::Main();
    if (!camera) {
        return nullptr;
    }
    const Ray ray = camera->ScreenPointToRay(Vector2(screenPosition.x, screenPosition.y));
    Ref<RCityEntity> found;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray)) {
        if (!hit.Target || !hit.Target->GetNode()) {
            continue;
        }
        const auto entry = m_Colliders.find(hit.Target->GetNode()->InstanceId());
        if (entry == m_Colliders.end() || !entry->second) {
            continue;
        }
        if (IsPlacing(*entry->second)) {
            return entry->second;
        }
        if (!found) {
            found = entry->second;
        }
    }
    return found;
}

// Unlike ClickEntity this does not ask whether the pointer is over the UI, so the clover menu can
// use it for taps it receives itself.
Ref<RCityEntity> CityEntityInteractMgr::GetEntityByScreenPos(Vector2 screenPosition) const
{
    return ClickEntityByScreenPos(Vector3(screenPosition.x, screenPosition.y, 0));
}

Vector3 CityEntityInteractMgr::InputPosition() const
{
    const Ref<engine::Camera> camera = engine::Camera::Main();
    if (!camera) {
        return {};
    }
    // A screen point needs a depth to become a world point; the dragged transform's own depth
    // makes the point move along with it. Without a transform the depth is 0.
    const float depth = m_DraggingTrans ? camera->WorldToScreenPoint(m_DraggingTrans->Position()).z : 0;
    const Vector2 pointer = engine::Input::MousePosition();
    return camera->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, depth));
}

void CityEntityInteractMgr::Register(const Ref<RCityEntity>& entity)
{
    if (!entity) {
        return;
    }
    for (const std::type_index& capability : kCapabilities) {
        std::vector<Ref<RCityEntity>>& list = m_Entities[capability];
        if (std::ranges::find(list, entity) == list.end()) {
            list.push_back(entity);
        }
    }
    if (const int32_t id = ColliderId(entity); id != 0) {
        // The lists ignore a repeat, but a collider id can be taken just once until UnRegister
        // frees it; a second try throws, also for the same entity.
        if (!m_Colliders.try_emplace(id, entity).second) {
            throw std::logic_error("a collider that another city entity has already registered");
        }
    }
}

void CityEntityInteractMgr::UnRegister(const Ref<RCityEntity>& entity)
{
    if (!entity) {
        return;
    }
    // The id is read from the entity's collider as it is now, so the collider and its node must
    // still exist when this is called.
    if (const int32_t id = ColliderId(entity); id != 0) {
        m_Colliders.erase(id);
    }
    for (auto& [capability, list] : m_Entities) {
        std::erase_if(list, [&entity](const Ref<RCityEntity>& listed) { return listed == entity; });
    }
    // A deleted entity is neither told nor called again: it has no actor and no record any more.
    if (SelectedContext.Object == Ref<base::Object>(static_cast<base::Object*>(entity.Get()))) {
        SelectedContext = {};
    }
    if (m_DraggingEntity == entity) {
        m_DraggingEntity = nullptr;
        m_DraggingTrans = nullptr;
        m_IsDragging = false;
    }
}

void CityEntityInteractMgr::UnRegisterAll()
{
    m_Entities.clear();
}

void CityEntityInteractMgr::OnEntityLoaded(const Event::TEventRCityEntityLoaded& event)
{
    Register(event.Entity);
}

void CityEntityInteractMgr::OnEntityDelete(const Event::TEventRCityEntityDelete& event)
{
    UnRegister(event.Entity);
}

} // namespace Q7::ScriptGame::City

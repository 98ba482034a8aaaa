#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"
#include "game/city/entity/ICityEntityEvent.h"

#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Q7::ScriptGame::City {

namespace Event {
struct TEventRCityEntityLoaded;
struct TEventRCityEntityDelete;
} // namespace Event

class RCityEntity;

/// Turns the player's pointer in the city into calls on render entities: a tap picks the entity under the pointer,
/// lets it react and selects it; a press on an entity that takes drags drags it until the release. It keeps the one
/// selection and, weakly, the entities that rays can hit. Works in the late frame update. Main thread only.
class CityEntityInteractMgr final : public QEL::SingletonActivableModule<CityEntityInteractMgr>,
                                    public QEL::IFrameLateUpdateEvent
{
public:
    static constexpr float kMoveTolerance = 4.0f;

    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }
    void LateUpdate(float dt) override;

    /// The drag step, and the click step when the drag does not take the frame; whether active or not.
    void InputUpdate();
    bool SelectEntity(const Ref<RCityEntity>& entity, bool isSelect);
    /// What a player's tap on the entity does: its own answer to the tap, then its selection when it asks for one.
    void TapEntity(const Ref<RCityEntity>& entity);
    bool TrySelectEntity(const Ref<RCityEntity>& entity);
    void TryUnSelectEntity();
    /// None over the UI or without a main camera.
    Ref<RCityEntity> ClickEntity(Vector3 screenPosition) const;
    static void ClickEntity(const Ref<RCityEntity>& entity);
    /// An entity being placed wins over all others on the ray.
    Ref<RCityEntity> ClickEntityByScreenPos(Vector3 screenPosition) const;
    Ref<RCityEntity> GetEntityByScreenPos(Vector2 screenPosition) const;
    /// The pointer's world point at the depth of the dragged transform.
    Vector3 InputPosition() const;

    void Register(const Ref<RCityEntity>& entity);
    /// Also drops the selection and ends the drag when they are this entity's, without calling it.
    void UnRegister(const Ref<RCityEntity>& entity);
    void UnRegisterAll();

    InteractiveContext SelectedContext;
    bool IsDragging() const { return m_IsDragging; }

private:
    bool DragStep();
    void ClickStep();
    void OnEntityLoaded(const Event::TEventRCityEntityLoaded& event);
    void OnEntityDelete(const Event::TEventRCityEntityDelete& event);

    bool m_IsDragging = false;
    int32_t m_DraggingFrameCnt = 0;
    Vector2 m_PointerDownPosition;
    Vector3 m_DragBeginOffset;
    Ref<RCityEntity> m_DraggingEntity;
    Ref<Node> m_DraggingTrans;
    std::unordered_map<std::type_index, std::vector<Ref<RCityEntity>>> m_Entities;
    std::unordered_map<int32_t, Ref<RCityEntity>> m_Colliders;
};

} // namespace Q7::ScriptGame::City

#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Vector3.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"
#include "game/city/entity/CityEntityComponent.h"
#include "game/city/entity/ICityEntityEvent.h"

#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace cspb {
class CityUnitInfo;
}

namespace Q7::ScriptGame::City {

class LCityEntity;

/// The render half of a city entity: it loads and places the unit's model through an actor, owns the components that
/// its class declares, passes the entity's events to itself and then to each component, and answers the city input.
/// The entity manager makes, loads and destroys it. Main thread.
class RCityEntity : public base::Object,
                    public ICityEntityEvent,
                    public ICityEntityClickable,
                    public ICityEntityDragable,
                    public ICityEntitySelectable
{
public:
    RCityEntity();
    ~RCityEntity() override;

    // ---- The logic entity's record; 0 and none without one.

    int64_t ID() const;
    int32_t CfgID() const;
    int32_t UnitType() const;
    Ptr<cspb::CityUnitInfo> UnitInfo() const;
    /// The model's scene object; none before the model has arrived.
    Ref<Node> SceneObject() const;
    /// The same, for a look made every frame that keeps nothing: no count of the node's observers is raised.
    engine::Node* SceneNode() const;
    /// Whether the model is still on its way, so that the entity has not yet shown its state nor opened its widgets:
    /// on a busy machine that lasts many frames after the logic entity has changed.
    bool IsLoading() const;
    virtual int32_t Width() const;
    virtual int32_t Height() const;
    virtual bool IgnoreSelect() const { return false; }
    /// Whether it is a building's, which a lookup made every frame tells without a dynamic cast.
    virtual bool IsBuilding() const { return false; }
    /// The key of the unit's model; each kind works it out.
    virtual int32_t DisplayKey() const { return m_DisplayKey; }
    virtual void SetDisplayKey(int32_t key) { m_DisplayKey = key; }
    /// The class's name, for the actor's name and the logs.
    virtual std::string ClassName() const { return "RCityEntity"; }
    /// The components that this class declares, its bases' first. None here.
    virtual std::vector<EntityComponentAttribute> ComponentAttributes() const { return {}; }

    // ---- Life

    virtual void OnCreate(const Ref<LCityEntity>& entity) { L = entity; }
    void SetEntityInfo(const Ref<LCityEntity>& entity) { L = entity; }
    /// Loads the model under `parent` and makes the components. A second load first lets go of all that the first
    /// one made, without effects, so that the model arrives as on a first load.
    void Load(const Ref<Node>& parent);
    /// Brings the render entity up to date with its logic entity once the model is there.
    void EntityInfoChanged();
    /// Without a position, the model goes to the footprint's centre and turns with its direction.
    virtual void RefreshPosition(std::optional<Vector3> position = std::nullopt);
    void ChangeCityPlayState(CityPlayState state) { FireCityPlayStateChangeEvent(state); }
    void RemoveAllWidgets() { OnRemoveAllWidgets(); }
    /// Closes the widgets, tells the handlers and destroys the actor without caching.
    void Destroy();

    template <class T>
    Ref<T> GetComponent() const
    {
        const auto found = m_Components.find(std::type_index(typeid(T)));
        return found == m_Components.end() ? Ref<T>() : Ref<T>(found->second.template As<T>());
    }
    void ForeachComponent(const std::function<void(CityEntityComponent&)>& action) const;
    int ComponentCount() const { return static_cast<int>(m_Components.size()); }

    // ---- Raisers: the entity's own receiver first, then each component in order; each call is guarded.

    void FireLoadEvent();
    void FireShowEvent();
    void FireEntityInfoChangedEvent();
    void FireEntitySelectedEvent(bool isSelect, bool isClick);
    void FirePositionChangedEvent();
    void FireEntityStateChangeEvent(CityEntityState curr, CityEntityState prev);
    void FireCityPlayStateChangeEvent(CityPlayState state);
    void FireHideEvent();
    void FireDestroyEvent();

    // ---- Input

    Ref<engine::Collider> Collider() const override { return m_Collider; }
    Ref<engine::Collider> DragCollider() const override { return m_Collider; }
    CityEntityClickOptions TryClick() override;
    bool TryDrag() override;
    void OnDragStart() override;
    void OnDragMove(Vector3 position) override;
    void OnDragEnd() override;
    void OnSelectedByInput(bool isSelect, bool isClick) override;
    InteractiveContext Context() override;

    Ref<LCityEntity> L;
    Ptr<ScriptCore::QELActor> Actor;
    Ref<Node> Parent;

    /// The logic state that this entity last reacted to.
    CityEntityState State() const { return m_State; }

protected:
    /// The completion of the model load; nothing arrived when `model` is empty.
    virtual void OnModelLoaded(const Ref<Node>& model);
    /// Kinds close the bubbles and widgets that they opened.
    virtual void OnRemoveAllWidgets() {}
    /// The first load's model is let go: kinds drop what they made of it (controllers, bubbles, joints), without
    /// effects and without deleting any entity.
    virtual void OnUnload() {}

    CityEntityState m_State = CityEntityState::None;
    Ref<engine::Collider> m_Collider;

private:
    void InitComponents(const std::string& modelPath);
    void Unload();
    template <class Call>
    void Fire(const char* what, const Call& call);

    base::OrderedMap<std::type_index, Ptr<CityEntityComponent>> m_Components;
    int32_t m_DisplayKey = 0;
    // Each load has its number, so that a model that arrives after a newer load began is ignored.
    uint64_t m_Load = 0;
};

} // namespace Q7::ScriptGame::City

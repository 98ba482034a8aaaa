/*
 * Drives the render half of a unit from model load to destruction. Load starts an actor and makes
 * the components; when the model arrives, OnModelLoaded fires the load event and EntityInfoChanged
 * copies position and state from the logic half. Each event passes through Fire, which calls the
 * entity and then its components and logs what they throw. Input calls end in the same events or
 * in a camera switch.
 */
#include "game/city/entity/RCityEntity.h"

#include "actors/actor/ActorMgr.h"
#include "base/text/Format.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "engine/physics/Collider.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/LCityEntity.h"
#include "protocol/messages/city.h"
#include "script/camera/CameraMgr.h"

namespace Q7::ScriptGame::City {

using ScriptCore::ActorCacheType;
using ScriptCore::ActorMgr;

// Fire calls this on the entity and on each component, so one selection raises the event once for
// every receiver that does not override the handler.
void ICityEntityEvent::OnSelected(bool isSelect, bool isClick)
{
    QEL::EventMgr::I().FireEvent(
        this, Event::TEventCityEntitySelet{.IsSelect = isSelect, .IsClick = isClick, .Entity = this});
}

// A cross cast: the two interfaces are unrelated, and it succeeds only when the object behind this
// one implements both.
Ref<engine::Collider> ICityEntityDragable::DragCollider() const
{
    const auto* clickable = dynamic_cast<const ICityEntityClickable*>(this);
    return clickable ? clickable->Collider() : Ref<engine::Collider>();
}

RCityEntity::RCityEntity() = default;
RCityEntity::~RCityEntity() = default;

int64_t RCityEntity::ID() const
{
    return L ? L->ID() : 0;
}

int32_t RCityEntity::CfgID() const
{
    return L ? L->CfgID() : 0;
}

int32_t RCityEntity::UnitType() const
{
    return L ? L->UnitType() : 0;
}

Ptr<cspb::CityUnitInfo> RCityEntity::UnitInfo() const
{
    return L ? L->UnitInfo : nullptr;
}

Ref<Node> RCityEntity::SceneObject() const
{
    return Actor ? Actor->ActorTransform() : Ref<Node>();
}

engine::Node* RCityEntity::SceneNode() const
{
    return Actor ? Actor->ActorTransform().Get() : nullptr;
}

// False without an actor too, so false alone does not mean that a model is there.
bool RCityEntity::IsLoading() const
{
    return Actor && !Actor->IsLoaded();
}

int32_t RCityEntity::Width() const
{
    return L ? L->PlaceInfo.AreaRect().width : 0;
}

int32_t RCityEntity::Height() const
{
    return L ? L->PlaceInfo.AreaRect().height : 0;
}

void RCityEntity::Load(const Ref<Node>& parent)
{
    // A second load (the scene loaded anew) first drops the old actor and components, which would otherwise stay
    // bound to a model of the gone scene and leak with it.
    Unload();
    Parent = parent;
    const std::string path = QEL::ToDisplayKeyAssetPath(DisplayKey(), QEL::DisplayKeyType::Prefab);
    // Captured by value in the handler. If load 1 is still running when load 2 starts, m_Load is 2
    // and the model of load 1 fails the comparison.
    const uint64_t load = ++m_Load;
    Actor = ActorMgr::CreateActor(path, true, ActorCacheType::Cache,
                                  ScriptCore::QELActor::LoadHandler(Ref<const base::Object>(this),
                                                                    [this, load](const Ref<Node>& model) {
                                                                        if (load == m_Load) {
                                                                            OnModelLoaded(model);
                                                                        }
                                                                    }),
                                  base::Format("{0}-{1}", ClassName(), ID()));
    if (Actor && Actor->ActorNode()) {
        Actor->ActorNode()->SetParent(parent, false);
    }
    // Comes after the actor is created, so a component's OnCreate already finds Actor set.
    InitComponents(path);
}

void RCityEntity::Unload()
{
    if (!Actor && m_Components.empty()) {
        return;
    }
    Fire("unload", [](ICityEntityEvent& /*receiver*/) {});
    try {
        OnUnload();
    } catch (...) {
        QEL::D::Exception("RCityEntity.OnUnload");
    }
    // Each call has its own guard: one component that throws must not keep the others from letting
    // go of the old model.
    for (const auto& [type, component] : m_Components) {
        try {
            component->OnUnload();
        } catch (...) {
            QEL::D::Exception("CityEntityComponent.OnUnload");
        }
    }
    m_Components.clear();
    if (Actor) {
        ActorMgr::DestroyActor(Actor, ActorCacheType::NoCache);
        Actor = nullptr;
    }
    m_Collider = nullptr;
    // Back to None so that the next EntityInfoChanged sees a difference, for example None to
    // Normal, and the handlers show the state on the new model.
    m_State = CityEntityState::None;
}

// The map is keyed by the declared type, and GetComponent looks up exactly the type asked for, so
// asking for a base class does not find a derived component.
void RCityEntity::InitComponents(const std::string& modelPath)
{
    for (const EntityComponentAttribute& attribute : ComponentAttributes()) {
        Ptr<CityEntityComponent> component = attribute.Make ? attribute.Make() : nullptr;
        if (!component) {
            QEL::D::Error("Create component failed, type:{0}", attribute.TypeName);
            continue;
        }
        component->OnCreate(this);
        if (m_Components.contains(attribute.ComponentType)) {
            QEL::D::Error("{0} {1} has exist...", modelPath, attribute.TypeName);
            continue;
        }
        m_Components.emplace(attribute.ComponentType, std::move(component));
    }
}

void RCityEntity::OnModelLoaded(const Ref<Node>& model)
{
    if (!model) {
        return;
    }
    // The collider is taken first, so that load handlers can already use it. Position and state
    // follow, and the loaded event goes out last, when listeners such as CityGatherMgr find the
    // entity in place.
    m_Collider = model->GetComponent<engine::Collider>();
    FireLoadEvent();
    EntityInfoChanged();
    QEL::EventMgr::I().FireEvent(this, Event::TEventRCityEntityLoaded{.Entity = this});
}

// Does nothing until both the logic half and the model are there; OnModelLoaded calls it again, so
// changes made during loading are caught up then. The info event is raised even when the state is
// the same.
void RCityEntity::EntityInfoChanged()
{
    if (!L || !SceneObject()) {
        return;
    }
    RefreshPosition();
    if (m_State != L->State) {
        // Stored first: a handler that replaces the model comes back here, and must not see the change again.
        const CityEntityState prev = m_State;
        m_State = L->State;
        FireEntityStateChangeEvent(m_State, prev);
    }
    FireEntityInfoChangedEvent();
}

// A given position is used as it is and leaves the rotation alone. Otherwise the model stands at
// height 0 on the footprint's centre, turned by quarter turns: Direction 3 gives 270 degrees about
// the y axis.
void RCityEntity::RefreshPosition(std::optional<Vector3> position)
{
    if (!Actor || !L) {
        return;
    }
    const Vector3 before = Actor->position();
    if (position) {
        Actor->SetPosition(*position);
    } else {
        Vector3 centre = L->PlaceInfo.CenterPosition();
        centre.y = 0;
        Actor->SetPosition(centre);
        if (const Ref<Node>& node = Actor->ActorNode()) {
            node->SetLocalRotation(Quaternion::Euler(0, 90.0f * static_cast<float>(L->PlaceInfo.Direction), 0));
        }
    }
    // The squared limit of 1e-10 means a move of 1e-5 units. A turn on the spot raises no event.
    if ((Actor->position() - before).SqrMagnitude() >= 1e-10f) {
        FirePositionChangedEvent();
    }
}

void RCityEntity::Destroy()
{
    try {
        OnRemoveAllWidgets();
    } catch (...) {
        QEL::D::Exception("RCityEntity.OnRemoveAllWidgets");
    }
    // The handlers run while the actor still exists, so they can still reach the model; the actor
    // goes afterwards.
    FireDestroyEvent();
    if (Actor) {
        ActorMgr::DestroyActor(Actor, ActorCacheType::NoCache);
        Actor = nullptr;
    }
}

void RCityEntity::ForeachComponent(const std::function<void(CityEntityComponent&)>& action) const
{
    // A copy: a component may be added or dropped by the action.
    std::vector<Ptr<CityEntityComponent>> components;
    components.reserve(m_Components.size());
    for (const auto& [type, component] : m_Components) {
        components.push_back(component);
    }
    for (const Ptr<CityEntityComponent>& component : components) {
        action(*component);
    }
}

template <class Call>
void RCityEntity::Fire(const char* what, const Call& call)
{
    // Holds the entity for the whole round: a handler may drop the last other reference, and the
    // components still have to be called.
    const Ptr<RCityEntity> keep(this);
    try {
        call(static_cast<ICityEntityEvent&>(*this));
    } catch (...) {
        QEL::D::Exception(what);
    }
    // The component list is copied only now, after the entity's own handler, so components which
    // that handler added hear this event too.
    ForeachComponent([&](CityEntityComponent& component) {
        try {
            call(static_cast<ICityEntityEvent&>(component));
        } catch (...) {
            QEL::D::Exception(what);
        }
    });
}

void RCityEntity::FireLoadEvent()
{
    Fire("OnLoad", [](ICityEntityEvent& receiver) { receiver.OnLoad(); });
}

void RCityEntity::FireShowEvent()
{
    Fire("OnShow", [](ICityEntityEvent& receiver) { receiver.OnShow(); });
}

void RCityEntity::FireEntityInfoChangedEvent()
{
    Fire("OnEntityInfoChanged", [](ICityEntityEvent& receiver) { receiver.OnEntityInfoChanged(); });
}

void RCityEntity::FireEntitySelectedEvent(bool isSelect, bool isClick)
{
    Fire("OnSelected", [=](ICityEntityEvent& receiver) { receiver.OnSelected(isSelect, isClick); });
}

void RCityEntity::FirePositionChangedEvent()
{
    Fire("OnPositionChanged", [](ICityEntityEvent& receiver) { receiver.OnPositionChanged(); });
}

void RCityEntity::FireEntityStateChangeEvent(CityEntityState curr, CityEntityState prev)
{
    Fire("OnEntityStateChange", [=](ICityEntityEvent& receiver) { receiver.OnEntityStateChange(curr, prev); });
}

void RCityEntity::FireCityPlayStateChangeEvent(CityPlayState state)
{
    Fire("OnCityPlayStateChange", [=](ICityEntityEvent& receiver) { receiver.OnCityPlayStateChange(state); });
}

void RCityEntity::FireHideEvent()
{
    Fire("OnHide", [](ICityEntityEvent& receiver) { receiver.OnHide(); });
}

void RCityEntity::FireDestroyEvent()
{
    Fire("OnDestroy", [](ICityEntityEvent& receiver) { receiver.OnDestroy(); });
}

// Judges by the logic half's state, while TryDrag goes by the state this entity last reacted to.
// The click event goes out before the input receives its answer.
CityEntityClickOptions RCityEntity::TryClick()
{
    if (!L || L->State == CityEntityState::None || L->State == CityEntityState::Placing) {
        return CityEntityClickOptions::None;
    }
    QEL::EventMgr::I().FireEvent(this, Event::TEventCityEntityClick{.Entity = this});
    return CityEntityClickOptions::Selected;
}

bool RCityEntity::TryDrag()
{
    return m_State == CityEntityState::Placing;
}

void RCityEntity::OnDragStart()
{
    ScriptCore::CameraMgr::I().SwitchStart(ScriptCore::CameraModeType::Building);
}

// Moves the model only. The footprint in the logic half stays, so a later RefreshPosition without
// a position puts the model back on it.
void RCityEntity::OnDragMove(Vector3 position)
{
    RefreshPosition(position);
}

void RCityEntity::OnDragEnd()
{
    ScriptCore::CameraMgr::I().SwitchStart(ScriptCore::CameraModeType::CityMap);
}

void RCityEntity::OnSelectedByInput(bool isSelect, bool isClick)
{
    // The entity and its components react first; the event after them is for listeners elsewhere
    // and is a different one from that of the default OnSelected.
    FireEntitySelectedEvent(isSelect, isClick);
    QEL::EventMgr::I().FireEvent(this, Event::TEventCityEntitySelect{.Entity = this, .IsSelect = isSelect});
}

InteractiveContext RCityEntity::Context()
{
    return {.Object = Ref<base::Object>(static_cast<base::Object*>(this)), .Data = nullptr};
}

} // namespace Q7::ScriptGame::City

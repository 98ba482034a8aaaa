#pragma once

#include "actors/Fwd.h"
#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Material;
class Renderer;
} // namespace engine

namespace Q7::ScriptCore {

/// One UV-scrolling state of a model: the material it takes over, and the shader values that switch it.
class ActorUvAnimStateData : public engine::Asset
{
public:
    std::string m_StateName;
    /// An integer shader value: 1 switches the scrolling on, 0 off.
    std::string shaderUvToggleName;
    std::string shaderSpeedName;
    float baseSpeed = 0;
    base::Ptr<engine::Material> materialTemplate;

    /// The state's name, or the asset's own when it has none.
    const std::string& StateName();
    /// Tells the template material apart; 0 without one.
    std::int64_t MaterialHashCode() const;
};

/// Switches a model's materials to UV-scrolling copies by animation state. The copies belong to this model, and a
/// template that fills two slots of the renderer gives both the one copy. Main thread only.
class ActorUvAnim : public engine::Component
{
public:
    static void RegisterType();

    base::Ref<engine::Renderer> renderer;
    std::vector<base::Ptr<ActorUvAnimStateData>> animStateInfos;

    void InitMaterials(const base::Ref<engine::Renderer>& actorRender);
    /// Switches to the state of that name, or the current state off when there is none with a copy.
    void SetAnimation(const std::string& animName);
    void ChangeState(const base::Ptr<ActorUvAnimStateData>& tarState);
    base::Ptr<ActorUvAnimStateData> GetState(const std::string& animName) const;
    base::Ptr<ActorUvAnimStateData> GetState(std::int64_t stateHashCode) const;
    bool ContainsState(std::int64_t stateHashCode) const { return m_Materials.contains(stateHashCode); }
    std::int64_t CurrentStateHashCode() const { return m_CurStateHashCode; }
    const std::map<std::int64_t, base::Ptr<engine::Material>>& Materials() const { return m_Materials; }

protected:
    void Start() override;

private:
    std::int64_t m_CurStateHashCode = -1;
    std::map<std::int64_t, base::Ptr<engine::Material>> m_Materials;
};

} // namespace Q7::ScriptCore

#pragma once

#include "core/module/SingletonModule.h"
#include "game/Fwd.h"
#include "game/city/traffic/ITrafficActor.h"

#include <vector>

namespace Q7::ScriptGame::City {

/// The movers whose paths the city shows, the one among them that may be selected, and the root of the display, whose
/// `CityTrafficDrawer` draws the marks of the current scene's movers. Main thread only.
class CityTrafficMgr final : public QEL::SingletonActivableModule<CityTrafficMgr>
{
public:
    /// Makes the display's root from its asset, kept across scene loads; an earlier root is destroyed first.
    void Init() override;
    void SetActive(bool active) override { m_IsActive = active; }

    void AddTrafficActor(const Ref<ITrafficActor>& actor);
    void RemoveTrafficActor(const Ref<ITrafficActor>& actor);
    void SetTrafficScene(TrafficScene scene);

    const Ref<engine::Node>& Root() const { return m_Root; }
    const std::vector<Ref<ITrafficActor>>& TrafficActors() const { return m_TrafficActors; }

    Ref<ITrafficActor> SelectedActor;

private:
    Ref<engine::Node> m_Root;
    std::vector<Ref<ITrafficActor>> m_TrafficActors;
};

} // namespace Q7::ScriptGame::City

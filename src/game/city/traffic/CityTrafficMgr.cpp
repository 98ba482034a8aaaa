/*
 * Keeps the list of movers whose paths are shown and owns the root node that displays them. Init
 * must have loaded the root before a scene can be chosen, while movers may be added and removed
 * with or without a display.
 */
#include "game/city/traffic/CityTrafficMgr.h"

#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/city/traffic/CityTrafficDrawer.h"
#include "script/settings/DisplayKeyID.h"

#include <algorithm>

namespace Q7::ScriptGame::City {

void CityTrafficMgr::Init()
{
    // A restart runs this again; the earlier display would go on drawing the same movers.
    if (m_Root) {
        engine::Destroy(m_Root);
        m_Root = nullptr;
    }
    const std::string path = ToDisplayKeyAssetPath(ScriptCore::DisplayKeyID::CityTrafficDrawer, DisplayKeyType::Other);
    m_Root = ResourceMgr::LoadResource<engine::Node>(path);
    if (m_Root) {
        engine::SceneManager::KeepAcrossLoads(m_Root);
    }
}

void CityTrafficMgr::AddTrafficActor(const Ref<ITrafficActor>& actor)
{
    // Null and an already listed mover are ignored, so a single removal undoes repeated adds.
    if (actor && std::ranges::find(m_TrafficActors, actor) == m_TrafficActors.end()) {
        m_TrafficActors.push_back(actor);
    }
}

void CityTrafficMgr::RemoveTrafficActor(const Ref<ITrafficActor>& actor)
{
    std::erase(m_TrafficActors, actor);
}

void CityTrafficMgr::SetTrafficScene(TrafficScene scene)
{
    // Without a root the chosen scene is dropped, not remembered for a later Init.
    if (!m_Root) {
        return;
    }
    if (const Ref<CityTrafficDrawer> drawer = m_Root->GetComponent<CityTrafficDrawer>()) {
        drawer->CurrentTrafficScene = scene;
    }
}

} // namespace Q7::ScriptGame::City

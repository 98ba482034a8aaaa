/*
 * Combines two flags into one on/off state for a node and its handlers: one read from the detail
 * level, one set by outside callers. Enable resets to the present level before it joins the
 * manager's list, so the group starts in the right state, and Disable leaves that list. Changes
 * that must show end in DoSetActive.
 */
#include "map/lod/LodGroup.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "map/lod/LODGroupManager.h"

#include <algorithm>

namespace QEL::LOD {

void LodGroup::RegisterType()
{
    Reflect<LodActiveChangeHandler, Component>("LodActiveChangeHandler");
    Reflect<LodGroup, Component>("LodGroup")
        .Field("activeState", &LodGroup::activeState)
        .Field("activeSelf", &LodGroup::activeSelf)
        .Field("handlers", &LodGroup::handlers);
}

void LodGroup::Reset()
{
    m_ActiveExternal = true;
    // Stands only if there is no camera provider or no level flags; otherwise OnLodChange
    // overwrites it.
    m_ActiveInternal = GetNode()->ActiveInHierarchy();
    if (const ILODCameraProvider* provider = LODGroupManager::I().CameraProvider()) {
        OnLodChange(provider->LOD(), provider->Height(), true);
    }
}

void LodGroup::Enable()
{
    Reset();
    LODGroupManager::I().AddLODGroup(Ref<LodGroup>(this));
}

void LodGroup::Disable()
{
    LODGroupManager::I().RemoveLODGroup(Ref<LodGroup>(this));
}

void LodGroup::OnLodChange(int32_t lod, float /*cameraHeight*/, bool sync)
{
    if (activeState.empty()) {
        return;
    }
    // Levels beyond the list take its last entry; a negative level takes its first, where an index below zero read
    // outside the list.
    const auto last = static_cast<int32_t>(activeState.size()) - 1;
    // With flags {1, 1, 0}, level 5 is clamped to index 2 and switches the part off.
    SetActiveInternal(activeState[static_cast<size_t>(std::clamp(lod, 0, last))] != 0, sync);
}

void LodGroup::SetActiveInternal(bool active, bool sync)
{
    m_ActiveInternal = active;
    DoSetActive(active && m_ActiveExternal, sync);
}

void LodGroup::SetActive(bool active, bool sync)
{
    m_ActiveExternal = active;
    // While the level hides the part the request is only stored; SetActiveInternal applies it
    // later.
    if (m_ActiveInternal) {
        DoSetActive(active, sync);
    }
}

void LodGroup::DoSetActive(bool active, bool sync)
{
    if (activeSelf) {
        GetNode()->SetActive(active);
    }
    // A copy, so that a handler may change the list during its call.
    const std::vector<Ref<LodActiveChangeHandler>> list = handlers;
    for (const Ref<LodActiveChangeHandler>& handler : list) {
        if (handler) {
            handler->OnLodActiveChange(active, sync);
        }
    }
}

void LodGroup::ToggleActiveStates(bool active, const std::function<bool(int)>& filter)
{
    for (size_t i = 0; i < activeState.size(); ++i) {
        if (!filter || filter(static_cast<int>(i))) {
            activeState[i] = active ? 1 : 0;
        }
    }
}

} // namespace QEL::LOD

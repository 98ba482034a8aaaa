#pragma once

#include "core/module/SingletonModule.h"
#include "script/worldmap/MapEvents.h"

namespace Q7::ScriptCore {

/// The render side of the world map. Main thread only.
///
/// It starts the map engine with the map configuration at start-up; the map itself loads only when the logic side
/// enters one.
class RMapMgr final : public SingletonActivableModule<RMapMgr>
{
public:
    void Init() override;
    void DeInit() override;
    void SetActive(bool /*active*/) override { m_IsActive = true; }

private:
    void OnMapEnter(const TEventMapEnter& event);
};

} // namespace Q7::ScriptCore

#pragma once

#include "core/module/SingletonModule.h"
#include "script/worldmap/MapEvents.h"

#include <string>

namespace Q7::ScriptCore {

/// Knows which world map is current, and owns the managers of its view and its entities. Main thread only.
class LMapMgr final : public SingletonActivableModule<LMapMgr>
{
public:
    static constexpr int kNoMap = -1;

    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }

    /// Leaves the current map and announces the new one, unless they are the same.
    void LoadMap(int mapId, MapLoadAction action);
    std::string GetCurrentMapName() const;

    int CurrentMapID = kNoMap;
};

} // namespace Q7::ScriptCore

#pragma once

#include "game/city/building/LBuilding.h"

namespace Q7::ScriptGame::City {

/// The logic half of a building of the storm game: it stands on the storm's own block map.
class LStormBuilding : public LBuilding
{
public:
    int64_t MapId() const override;

protected:
    /// Into the storm's map, also while being placed.
    void OnSetPlaceInfo() override;
};

/// The storm game's copy of the paddle wheel.
class LStormPaddleWheel final : public LStormBuilding
{};

} // namespace Q7::ScriptGame::City

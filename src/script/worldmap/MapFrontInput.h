#pragma once

#include "map/frontend/IMapInput.h"
#include "script/Fwd.h"

namespace Q7::ScriptCore {

/// The world map's touches and gestures from the UI: the raw map touches feed the gestures, the touch source delivers
/// to the map while one is loaded, and a tap on the map clicks the pointer listener of what it hit. Main thread.
class MapFrontInput final : public QEL::Map::IMapInput
{
public:
    void Init() override;
    void Update() override;
    void RegisterTouch() override;
    void UnRegisterTouch() override;
    void Tap(const Ref<Node>& hit) override;
};

} // namespace Q7::ScriptCore

#pragma once

#include "base/object/Ptr.h"
#include "support/engine/EngineTest.h"

namespace Q7::ScriptGame {
class UIHud;
}

namespace test {

/// Loads the HUD for the city's scene, as the scene's load does, and steps until it is shown and laid out. Its
/// manager has started.
base::Ptr<Q7::ScriptGame::UIHud> OpenCityHud(EngineTest& test);

} // namespace test

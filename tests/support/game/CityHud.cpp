/*
 * Has the HUD manager load the city's HUD and runs the engine until loading ends.
 */
#include "support/game/CityHud.h"

#include "game/hud/HudMgr.h"
#include "game/hud/UIHud.h"

namespace test {

base::Ptr<Q7::ScriptGame::UIHud> OpenCityHud(EngineTest& test)
{
    using Q7::ScriptGame::HudMgr;
    HudMgr::I().OnSceneLoaded("Q7_City_01");
    const base::Ptr<Q7::ScriptGame::UIHud> hud = HudMgr::I().Hud();
    test.PumpUntil([&] { return hud->IsLoaded() && !hud->IsLoading(); });
    // One more frame after loading, for the layout.
    test.Step();
    return hud;
}

} // namespace test

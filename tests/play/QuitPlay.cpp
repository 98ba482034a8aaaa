#include "boot/scenes/WorldMapEntry.h"
#include "engine/loop/FrameLoop.h"
#include "map/core/Map.h"
#include "support/play/PlayTest.h"

namespace test {
namespace {

namespace WorldMap = Q7::ScriptCore::BootFlow::WorldMap;
using Q7::ScriptCore::BootFlow::WorldMapEntry;

class QuitPlay : public PlayTest
{};

// A quit closes the connection before the scenes go, and the world map, going with its scene, tells the server that it
// leaves the view over no connection: that failed send started a reconnect, with its mask, in the middle of the quit.
TEST_F(QuitPlay, AQuitFromTheWorldMapStartsNoReconnect)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    WorldMap::Enter(WorldMapEntry::Game);
    PlayUntil([] { return QEL::Map::Map::currentMap() && CurrentScene() == "QEL_WorldMap"; }, 60);
    PlayFor(1);

    engine::FrameLoop::Shutdown();
    EXPECT_EQ(Log.Count("start reconnect"), 0);
    EXPECT_EQ(Log.Count("ShowLoadingMask"), 0);
    EXPECT_EQ(Log.Count("Connect gateway"), 1);
}

} // namespace
} // namespace test

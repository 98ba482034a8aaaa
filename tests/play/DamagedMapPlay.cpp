#include "base/files/Path.h"
#include "boot/scenes/WorldMapEntry.h"
#include "engine/reflect/Data.h"
#include "sandbox/services/EntranceService.h"
#include "support/assets/OneFilePatch.h"
#include "support/play/PlayTest.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>

namespace test {
namespace {

namespace WorldMap = Q7::ScriptCore::BootFlow::WorldMap;
using Q7::ScriptCore::BootFlow::WorldMapEntry;

constexpr const char* kMapData = "Assets/Q7/Res/Map/MapData/SampleWorld/mapData1.bytes";
constexpr const char* kMapConfig = "Assets/Q7/Res/Map/MapData/mapconfig.bytes";

/// What became of a file of the world map on its way to the player: its data, or the map engine's configuration.
struct Damage
{
    const char* Name;
    std::function<void(std::string&)> Apply;
    const char* Asset = kMapData;
};

const Damage kDamages[] = {
    {"Cut", [](std::string& file) { file.resize(file.size() / 2); }},
    {"Random",
     [](std::string& file) {
         std::mt19937 random(7);
         for (char& byte : file) {
             byte = static_cast<char>(random());
         }
     }},
    {"Empty", [](std::string& file) { file.clear(); }},
    {"BitFlipped", [](std::string& file) { file.at(0) = static_cast<char>(file.at(0) ^ 0x10); }},
    {"SecondHalfZeroed",
     [](std::string& file) {
         std::fill(file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2), file.end(), '\0');
     }},
    {"ConfigCut", [](std::string& file) { file.resize(file.size() / 2); }, kMapConfig},
};

/// The player's content has a damaged world map, which a patch brought.
class DamagedMapPlay : public PlayTest, public testing::WithParamInterface<Damage>
{
protected:
    DamagedMapPlay()
    {
        const std::string patch = "2";
        MakeOneFilePatch(base::Path::Combine(Servers.DataFolder(), "patch", patch), GetParam().Asset,
                         [](engine::Data& fields) {
                             const engine::Data& text = fields.At("Text");
                             std::string file = text.GetKind() == engine::Data::Kind::Bytes
                                                    ? std::string(base::AsText(text.AsBytes()))
                                                    : text.AsText();
                             GetParam().Apply(file);
                             fields.Set("Text", engine::Data(file));
                         });
        Servers.Get<sandbox::EntranceService>().SetPatchVersion(patch);
    }
};

// The map engine logs why the file does not read; the player, who would be left on an empty sea that no key leaves, is
// told so in the boot's box, whose button leads back to the city.
TEST_P(DamagedMapPlay, TheWorldMapTellsThePlayerThatItDidNotLoadAndLeadsBackToTheCity)
{
    AllowError("");
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    PlayFor(0.5);

    WorldMap::Enter(WorldMapEntry::Game);
    PlayUntil([] { return !BootMessageText().empty(); }, 60);
    EXPECT_EQ(BootMessageText(), "The world map could not be loaded. You go back to your city.");
    Screenshot("worldmap-damaged-" + std::string(GetParam().Name));

    PressBootMessageButton();
    PlayUntil([] { return !WorldMap::IsEntered() && IsInCity() && WindowDriver::IsShown("UIHud"); }, 60);
    EXPECT_TRUE(BootMessageText().empty());
}

INSTANTIATE_TEST_SUITE_P(EachDamage, DamagedMapPlay, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace test

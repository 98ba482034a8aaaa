#pragma once

#include "game/city/block/CityBlockTypes.h"
#include "support/assets/AssetsTest.h"

#include <string>
#include <string_view>

namespace test {

/// A test on the city's block grid, with the footprints of `footprints` (the file's JSON, as YAML) or of the real
/// content. The grid and its footprints are modules, as in the game.
class CityGridTest : public AssetsTest
{
public:
    /// Bakes the footprints and starts the grid over them.
    void StartGrid(std::string_view footprints);
    /// The same with the footprints of the sample content.
    void StartGridWithContent();

    /// Writes `info` into every cell of the rectangle, in the city's map.
    static void Fill(int x, int z, int width, int height, Q7::ScriptGame::City::CityBlockInfo info);

protected:
    void TearDown() override;
};

} // namespace test

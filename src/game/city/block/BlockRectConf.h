#pragma once

#include "base/object/Object.h"
#include "game/Fwd.h"
#include "game/city/block/CityBlockTypes.h"

#include <vector>

namespace Q7::ScriptGame::City {

/// The size of a footprint and the block value of each of its cells, unturned: `At(a, b)` is the cell a steps along x
/// and b steps along z.
class BlockRectConf : public base::Object
{
public:
    BlockRectConf(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    CityBlockInfo At(int a, int b) const { return m_Cells.at(Index(a, b)); }
    void Set(int a, int b, CityBlockInfo info) { m_Cells.at(Index(a, b)) = info; }

private:
    size_t Index(int a, int b) const;

    int m_Width;
    int m_Height;
    std::vector<CityBlockInfo> m_Cells;
};

} // namespace Q7::ScriptGame::City

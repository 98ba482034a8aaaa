/*
 * Stores one footprint column by column: cell (1, 2) of a 2 by 3 footprint is element 5, and `At`
 * and `Set` both go through `Index`.
 */
#include "game/city/block/BlockRectConf.h"

#include <stdexcept>

namespace Q7::ScriptGame::City {

BlockRectConf::BlockRectConf(int width, int height)
    : m_Width(width),
      m_Height(height),
      m_Cells(static_cast<size_t>(width) * static_cast<size_t>(height), CityBlockInfo::None)
{}

size_t BlockRectConf::Index(int a, int b) const
{
    // Each coordinate is tested by itself: in a 2 by 3 footprint (0, 3) would otherwise land on
    // element 3, which is cell (1, 0).
    if (a < 0 || b < 0 || a >= m_Width || b >= m_Height) {
        throw std::out_of_range("cell outside the footprint");
    }
    return static_cast<size_t>(a) * static_cast<size_t>(m_Height) + static_cast<size_t>(b);
}

} // namespace Q7::ScriptGame::City

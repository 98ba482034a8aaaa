#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Ptr.h"
#include "map/data/TerramoldData.h"

namespace test {

/// A small map with every section of the data file, each field away from its default where the file holds it.
/// The layers are those that one map can hold at once: blend terrain stands for the ground.
base::Ptr<QEL::Map::config::TerramoldData> MakeMapWithEverySection();

/// The kinds of ground, of which a map holds one.
enum class Ground
{
    Blend,
    SimpleBlend,
    TileBlock,
};

/// The map with every section, its ground of the kind given.
base::Ptr<QEL::Map::config::TerramoldData> MakeMapWithGround(Ground ground);

/// The map with every section, written as the file.
base::Bytes WriteMapWithEverySection();

} // namespace test

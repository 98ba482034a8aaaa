#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Ptr.h"
#include "map/data/TerramoldData.h"

namespace test {

/// A small map with every section of the data file, each field away from its default where the file holds it.
/// The layers are those that one map can hold at once: blend terrain stands for the ground.
base::Ptr<QEL::Map::config::TerramoldData> MakeMapWithEverySection();

/// The same, written as the file.
base::Bytes WriteMapWithEverySection();

} // namespace test

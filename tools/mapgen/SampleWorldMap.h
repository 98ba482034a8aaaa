#pragma once

#include "base/bytes/Bytes.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/Ptr.h"
#include "map/data/TerramoldData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mapgen {

/// The sample world map: a sea of islands and player cities around the home raft, the same for the same seed.
///
/// `scale` multiplies both sides of the world, and with them the number of islands and cities, so a world of scale 2
/// is four times as large at the same density.
struct SampleWorldOptions
{
    uint64_t seed = 7;
    int32_t scale = 1;
};

/// The asset paths of the map engine's files that the sample world is made of.
namespace SampleWorldPaths {

inline constexpr const char* kMapFolder = "Assets/Q7/Res/Map/";
inline constexpr const char* kMapListFolder = "Assets/Q7/Res/Map/MapData/";
inline constexpr const char* kConfig = "Assets/Q7/Res/Map/MapData/mapconfig.bytes";
inline constexpr const char* kMapList = "Assets/Q7/Res/Map/MapData/maplist.bytes";
/// The folder of the world's data files, which its data file names as its data folder too.
inline constexpr const char* kDataFolder = "Assets/Q7/Res/Map/MapData/SampleWorld";
inline constexpr const char* kMapName = "empty";
/// The map camera's setting "default", in the configuration folder.
inline constexpr const char* kCameraSetting = "Assets/Q7/Res/Map/Config/default.bytes";

} // namespace SampleWorldPaths

/// The records of the world's data file.
base::Ptr<QEL::Map::config::TerramoldData> MakeSampleWorldData(const SampleWorldOptions& options);

/// A model that the sample world's data names and that only its generator can make, because it follows the world.
struct SampleWorldModel
{
    std::vector<base::Vector3> vertices;
    /// Where each vertex reads its colour in the model's mask.
    std::vector<base::Vector2> uvs;
    std::vector<uint32_t> triangles;
};

/// The far model of a block of territories: a quad for every tile of the block that a territory owns, in the block's
/// own space, whose texture coordinates point at the centre of that territory's texel of the sub-layer's mask. The
/// territories' colours are drawn through the mask, so a recoloured territory shows far off too. None when the world
/// has no block of that path.
std::optional<SampleWorldModel> MakeSampleWorldModel(const SampleWorldOptions& options, const std::string& path);

/// Every file of the sample world by its asset path: the map configuration, the map list, the data file and the list of
/// files that a background load reads.
std::map<std::string, base::Bytes> MakeSampleWorldFiles(const SampleWorldOptions& options);

} // namespace mapgen

#pragma once

#include "base/bytes/Bytes.h"
#include "base/math/Vector2.h"

#include <map>
#include <string>
#include <vector>

namespace mapgen {

/// An island of the sample world, as its decorations see it.
struct DecorationIsland
{
    base::Vector2 centre;
    float radius = 0;
    /// Which of the island models stands for it: 0 small, 1 medium, 2 large.
    int32_t size = 0;
};

/// The asset of the lighthouse's special area and where it stands: the game hides and recolours it by area id.
namespace SampleWorldDecorations {

inline constexpr int32_t kLighthouseArea = 1;
inline constexpr const char* kLighthouse = "Assets/Q7/Res/Map/Models/deco_lighthouse.prefab";
inline constexpr const char* kLighthouseLit = "Assets/Q7/Res/Map/Models/deco_lighthouse_lit.prefab";
/// How far the shallows of an island's reef reach beyond its shore.
inline constexpr float kReefBeyondShore = 35;

/// The assets of every decoration template, for the content and the tests' stand-ins.
std::vector<std::string> TemplatePaths();

/// The side files of the decoration layer and of its border by their asset paths: the islands themselves and the home
/// raft, each with its finer model near and its coarser one further off, the shallows of a reef around each island,
/// palms and rocks along the islands' shores near, a lighthouse on a special area beside the raft, and buoys along the
/// border. The tiles are `tile` metres over a world of `size`.
void AddFiles(const std::string& dataFolder, const std::vector<DecorationIsland>& islands, base::Vector2 raft,
              float size, float tile, std::map<std::string, base::Bytes>& files);

} // namespace SampleWorldDecorations

} // namespace mapgen

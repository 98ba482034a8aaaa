#pragma once

#include "base/bytes/Bytes.h"
#include "mapgen/SampleWorldLayout.h"

#include <string>
#include <vector>

// The files that the map reads beside the sample world's data file.

namespace mapgen::sampleworld {

/// The open sea in square cells of two triangles each; an island's cells are left out, so a path goes round it. The
/// home waters are a type of their own, and the southern and the northern half are two regions.
base::Bytes MakeNavigationMesh(const World& world);
/// Wrecks and old towers on the small islands, which game code finds by name.
base::Bytes MakeRuins(const World& world);
/// The currents' lanes as spline meshes around the raft, with their own detail levels: hidden at the coarsest.
base::Bytes MakeSplines(const World& world);
/// The properties of the four quarters' regions, which game code reads beside their colours.
base::Bytes MakeRegionColorProperties();
/// Where the camera may look: the world less a margin, its corners clockwise seen from above.
base::Bytes MakeCameraLookAtArea(const World& world);

// The text files around the data file.

base::Bytes MakeConfig();
base::Bytes MakeMapList();
/// How the camera is held over the world: pitched at 45 degrees, from a harbour close-up to the whole sea, a little
/// wider at the top; it may turn a quarter either way below the clouds.
base::Bytes MakeCameraSetting();
base::Bytes MakeFileList(const std::vector<std::string>& paths);

} // namespace mapgen::sampleworld

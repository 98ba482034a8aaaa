#pragma once

#include "engine/ui/canvas/DrawItem.h"

#include <vector>

namespace engine {

class Canvas;

/// Appends what a canvas shows, depth first, with the alpha of the groups and the cuts of the masks above each mesh.
/// Nested canvases that sort themselves are left out.
void ListDrawItems(const Canvas& canvas, std::vector<DrawItem>& items);

} // namespace engine

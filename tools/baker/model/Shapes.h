#pragma once

#include "baker/source/Source.h"
#include "base/object/Ptr.h"

namespace engine {
class Mesh;
}

namespace baker {

/// The mesh that a shape, or a list of them, describes.
Ptr<Mesh> BuildShapes(const Source& shapes);

} // namespace baker

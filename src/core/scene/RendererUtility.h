#pragma once

#include "base/math/Color.h"
#include "core/Fwd.h"
#include "engine/render/PropertyId.h"

namespace engine {
class Material;
class Renderer;
} // namespace engine

/// Sets a shader value for one renderer, leaving its materials alone.
namespace QEL::RendererUtility {

void SetColor(const Ref<Renderer>& renderer, PropertyId name, const Color& color);
void SetFloat(const Ref<Renderer>& renderer, PropertyId name, float value);

} // namespace QEL::RendererUtility

namespace QEL::Common {

/// Gives `newMat` to the renderers below the root, not on it, whose first material is `org`.
void ReplaceMaterial(const Ref<Node>& root, const Ptr<Material>& org, const Ptr<Material>& newMat);

/// The same for those that have any material.
void ReplaceMaterial(const Ref<Node>& root, const Ptr<Material>& newMat);

} // namespace QEL::Common

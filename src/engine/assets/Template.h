#pragma once

#include "engine/assets/NodeTreeAsset.h"

namespace engine {

/// A tree of nodes that is made to be copied: a window, a model, an effect.
class Template final : public NodeTreeAsset
{};

/// Copies the template's root; see engine/scene/Instantiate.h.
Ref<Node> Instantiate(const Ptr<Template>& original, const Ref<Node>& parent = nullptr);

} // namespace engine

/*
 * Owns a root node from construction on, and destroys its tree explicitly, on discarding as well
 * as on destruction.
 */
#include "engine/assets/NodeTreeAsset.h"

#include "engine/scene/Node.h"

namespace engine {

NodeTreeAsset::NodeTreeAsset() : m_Root(New<Node>()) {}

NodeTreeAsset::~NodeTreeAsset()
{
    DestroyImmediate(Root());
}

void NodeTreeAsset::Discard()
{
    DestroyImmediate(Root());
    Asset::Discard();
}

} // namespace engine

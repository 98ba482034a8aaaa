#pragma once

#include "engine/assets/Asset.h"

namespace engine {

/// An asset that holds a tree of nodes outside every scene, where nothing ever wakes.
class NodeTreeAsset : public Asset
{
public:
    ~NodeTreeAsset() override;

    /// For reading and copying: a change would show in every later instance.
    Ref<Node> Root() const { return m_Root; }

    void Discard() override;

protected:
    NodeTreeAsset();

private:
    Ptr<Node> m_Root;
};

} // namespace engine

#pragma once

#include "engine/Fwd.h"
#include "engine/reflect/DataReader.h"

#include <vector>

namespace engine {

class Asset;
class Bundle;
class NodeTreeAsset;

/// Reads one asset of a bundle, and resolves its references through that bundle.
///
/// A tree of nodes is stored as {Nodes: [...]}, parents before children, each node as {Name, Parent, Active, Layer,
/// Tag, Position, Rotation, Scale, Components: [[type name, fields], ...]} with its defaults left out. A reference
/// within the tree is {Node: index} or {Node: index, Component: index}.
class AssetReader final : public DataReader
{
public:
    explicit AssetReader(Bundle& bundle) : m_Bundle(bundle) {}

    void Read(Asset& asset, const Data& fields);

private:
    struct LoadedNode
    {
        Ptr<Node> Self;
        std::vector<Ptr<Component>> Components;
        int Depth = 0;
    };

    Object* FindAsset(const std::string& path, const std::type_info& wanted) override;
    Object* FindInner(const Data& reference) override;
    void Finish(Object& object) override;

    void ReadTree(const NodeTreeAsset& asset, const Data::List& nodes);
    void AddNode(const Ptr<Node>& node, const Data& data);
    void ReadPose(Node& node, const Data& data);

    Bundle& m_Bundle;
    std::vector<LoadedNode> m_Nodes;
};

} // namespace engine

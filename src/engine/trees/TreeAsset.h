#pragma once

#include "base/object/Ptr.h"
#include "engine/assets/Asset.h"
#include "engine/reflect/Data.h"

#include <map>
#include <string>

namespace engine {

class TreeNode;

/// A behaviour tree as content wrote it. It never runs itself: each `BehaviourTree` copies it.
class TreeAsset : public Asset
{
public:
    /// Initial values, which also fix the variables' types; see `TreeValue::FromData`.
    std::map<std::string, Data> Variables;
    Ptr<TreeNode> Root;

    /// What is wrong with it, or an empty text.
    std::string FindFault() const;
};

} // namespace engine

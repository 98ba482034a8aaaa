#pragma once

#include "engine/trees/Shared.h"
#include "engine/trees/TreeNode.h"
#include "script/Fwd.h"

namespace Q7::ScriptCore {

/// The base of the game's tree conditions. Register with `Reflect<T, CustomConditional>`. Main thread only.
class CustomConditional : public TreeNode
{
public:
    void OnAwake() final { OnCustomAwake(); }
    TaskStatus OnUpdate() final { return OnCustomUpdate(); }

protected:
    CustomConditional() = default;

    virtual void OnCustomAwake() {}
    virtual TaskStatus OnCustomUpdate() { return TaskStatus::Success; }
};

} // namespace Q7::ScriptCore

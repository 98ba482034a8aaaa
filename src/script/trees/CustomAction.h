#pragma once

#include "engine/trees/Shared.h"
#include "engine/trees/TreeNode.h"
#include "script/Fwd.h"

#include <string>

namespace Q7::ScriptCore {

/// An action asks for the guide's mask to be shown or hidden.
struct TEventBahaviourOpenMask
{
    bool Active = false;
};

struct TEventBahaviourActionEnd
{
    int ActionId = 0;
    TaskStatus Status = TaskStatus::Inactive;
    float ActionTime = 0;
    std::string Name;
};

struct ActionMaskOperate
{
    bool HideAtStart = false;
    bool OpenAtEnd = false;
};

/// The base of the game's tree actions: it times them, switches the mask around them and announces their end.
/// Override the `OnCustom...` hooks, and register with `Reflect<T, CustomAction>`. Main thread only.
class CustomAction : public TreeNode
{
public:
    void OnAwake() final { OnCustomAwake(); }
    void OnStart() final;
    TaskStatus OnUpdate() final { return OnCustomUpdate(); }
    void OnEnd() final;

    /// Real seconds since the last start.
    float ActionTime() const;

    Shared<int> ActionId;
    ActionMaskOperate MaskOperate;

protected:
    CustomAction() = default;

    virtual void OnCustomAwake() {}
    virtual void OnCustomStart() {}
    virtual TaskStatus OnCustomUpdate() { return TaskStatus::Success; }
    virtual void OnCustomEnd() {}

private:
    double m_ActionStartTime = 0;
};

} // namespace Q7::ScriptCore

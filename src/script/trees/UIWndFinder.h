#pragma once

#include "engine/trees/Shared.h"
#include "script/Fwd.h"

#include <string>

namespace Q7::ScriptCore {

/// How a tree names a node inside a window: `{WndName: UIHud, ChildPath: Wood}`.
struct UIWndFinder
{
    /// Also stores the result in `Output`. Empty without a path, and while the window is not open.
    Ref<Node> Get();

    Shared<std::string> WndName;
    /// The window's root. It is looked up by name while this is empty.
    Shared<Ref<Node>> WndObject;
    Shared<std::string> ChildPath;
    Shared<Ref<Node>> Output;
};

} // namespace Q7::ScriptCore

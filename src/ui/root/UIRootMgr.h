#pragma once

#include "core/module/SingletonModule.h"
#include "ui/Fwd.h"

#include <string_view>

namespace QEL::UI {

/// Keeps the node under which all windows live. It outlasts scenes and log-outs. Main thread only.
class UIRootMgr final : public SingletonModule<UIRootMgr>
{
public:
    void Init() override;
    void DeInit() override {}

    static Ref<Node> GetChildByPath(const Ref<Node>& root, std::string_view path, bool fuzzy);

    Ref<Node> UIRoot;
};

} // namespace QEL::UI

#pragma once

#include "ui/window/WndRegistry.h"

#include <string>
#include <string_view>

namespace QEL::UI {

/// Finds the nodes of open windows by the names that a configuration file gives them. Main thread only.
class UINodeManager
{
public:
    static constexpr std::string_view ConfigFileName = "Config/ui_define_config.json";

    /// Reads the file, once. Throws when it is no JSON.
    static void Init();

    /// "Window.Node". A call without `ignoreCache` looks the node up and remembers it; one with it prefers the
    /// remembered node.
    static Ref<Node> Get(std::string_view fullName, bool ignoreCache = false);

    template <std::derived_from<UIWnd> T>
    static Ref<Node> Get(const std::string& nodeName, bool ignoreCache = false)
    {
        return GetNode(WndClass::Of<T>().Name, nodeName, ignoreCache);
    }

private:
    static Ref<Node> GetNode(const std::string& windowName, const std::string& nodeName, bool ignoreCache);
};

} // namespace QEL::UI

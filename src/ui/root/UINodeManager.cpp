/*
 * Resolves a window name and a node name to a node, through a path read from JSON. Init has to run
 * before any look-up can succeed, since the paths come from the shared Config. The remembered
 * nodes sit beside it in the same immortal object.
 */
#include "ui/root/UINodeManager.h"

#include "base/json/Json.h"
#include "base/object/Immortal.h"
#include "base/text/Strings.h"
#include "core/app/GameConfig.h"
#include "core/resource/ResourceMgr.h"
#include "ui/helpers/Nodes.h"
#include "ui/window/WndMgr.h"

#include <map>

namespace QEL::UI {
namespace {

struct NamedNodes
{
    /// By window: {"Nodes": {name: path}}.
    Json Config;
    std::map<std::pair<std::string, std::string>, Ref<Node>> Cache;
};

} // namespace

void UINodeManager::Init()
{
    Json& config = Immortal<NamedNodes>().Config;
    // Config stays null when no text was loaded or parsing threw, so a later Init tries again.
    if (!config.IsNull()) {
        return;
    }
    if (const auto text = ResourceMgr::LoadText(GameConfig::ResRoot + std::string(ConfigFileName))) {
        config = Json::Parse(*text);
    }
}

Ref<Node> UINodeManager::Get(std::string_view fullName, bool ignoreCache)
{
    const std::vector<std::string> parts = Split(fullName, '.');
    // Exactly two parts are required: "Bag.Close" is looked up, while "Bag" and "Bag.Top.Close"
    // give null.
    return parts.size() == 2 ? GetNode(parts[0], parts[1], ignoreCache) : nullptr;
}

Ref<Node> UINodeManager::GetNode(const std::string& windowName, const std::string& nodeName, bool ignoreCache)
{
    NamedNodes& nodes = Immortal<NamedNodes>();
    const std::pair key(windowName, nodeName);
    // An entry whose Ref is empty is passed over, and the node is searched for afresh.
    if (const auto cached = nodes.Cache.find(key); ignoreCache && cached != nodes.Cache.end() && cached->second) {
        return cached->second;
    }

    const Json* path = nodes.Config.Get(windowName).Get("Nodes").Find(nodeName);
    const Ptr<UIWnd> window = WndMgr::Get(windowName);
    if (!path || !window) {
        return nullptr;
    }
    Ref<Node> node = UIHelper::GetChild(window->gameObject, path->Text());
    if (node && !ignoreCache) {
        nodes.Cache[key] = node;
    }
    return node;
}

} // namespace QEL::UI

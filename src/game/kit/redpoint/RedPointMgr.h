#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/kit/redpoint/RedPointNode.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Q7::ScriptGame {

/// The tree of badges, addressed by paths such as "Root/Building/Economics". Features write values into the leaves;
/// a change reaches the node's own badges at once and climbs one level every ten frames. Main thread only.
///
///     RedPointMgr::I().ChangeValue(Format("{0}/{1}", RedPointNodeNameDef::CreateBuindingTag_Economics, cfgId), 1);
class RedPointMgr final : public SingletonModule<RedPointMgr>, public IFrameUpdateEvent, public ISceneLoadedEvent
{
public:
    static constexpr char SplitChar = '/';
    static constexpr int DIRTY_UPDATE_INTERVAL_FRAME = 10;

    void Init() override;
    void DeInit() override;
    void Update(float dt) override;
    void OnSceneLoaded(const std::string& sceneName) override;

    /// Made with every missing ancestor. Throws for an empty path, one that ends with the separator, and one with an
    /// empty segment.
    Ref<RedPointNode> GetRedPointNode(std::string_view path);
    /// None without a callback, or while there is no tree.
    Ref<RedPointNode> BindRedPoint(std::string_view path, RedPointType redPointType,
                                   const RedPointNode::RefreshCallback& refreshDelegate,
                                   RedPointNode::CalculateFunc calculateFunc = {});
    void UnBindRedPoint(std::string_view path, const RedPointNode::RefreshCallback& callback);
    void UnAllBindRedPoint(std::string_view path) { GetRedPointNode(path)->UnBindAll(); }
    /// Without a tree, between two runs of the game, a badge's window that comes in late has nothing to change and
    /// reads nothing: it is not an error.
    void ChangeValue(std::string_view path, int newValue)
    {
        if (Root) {
            GetRedPointNode(path)->ChangeValue(newValue);
        }
    }
    int GetValue(std::string_view path) { return Root ? GetRedPointNode(path)->Value : 0; }
    bool RemoveTreeNode(std::string_view path);
    void ClearNode(std::string_view path);
    void RemoveAllTreeNode();
    void MarkDirty(std::string_view pointPath) { MarkDirtyNode(GetRedPointNode(pointPath)); }
    void MarkDirtyNode(const Ref<RedPointNode>& node);
    /// Recomputes the nodes marked since the last pass.
    void CheckDirtyRedDotUnit();

    /// Whether the tree exists: between `Init` and `DeInit`.
    bool HasTree() const { return static_cast<bool>(Root); }
    const Ptr<RedPointNode>& GetRoot() const { return Root; }

    std::function<void()> NodeNumChangeCallback;
    std::function<void(const Ref<RedPointNode>&, int)> NodeValueChangeCallback;
    bool isInit = false;

private:
    std::unordered_map<std::string, Ref<RedPointNode>> m_AllNodes;
    std::vector<Ref<RedPointNode>> m_DirtyNodes;
    std::vector<Ref<RedPointNode>> m_TempDirtyNodes;
    Ptr<RedPointNode> Root;
    int mFramePassed = 0;
};

} // namespace Q7::ScriptGame

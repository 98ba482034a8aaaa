/*
 * Resolves slash-separated paths to tree nodes and caches each resolved path in a map, so only the
 * first lookup walks the tree. Changed nodes queue their parents here, and a timed pass recomputes
 * the queue, which in turn queues the next level up. Init must run before paths are bound or
 * looked up, since the walk starts at Root. DeInit drops the tree, after which BindRedPoint
 * returns none.
 */
#include "game/kit/redpoint/RedPointMgr.h"

#include "core/scene/GameSceneMgr.h"

#include <algorithm>
#include <stdexcept>

namespace Q7::ScriptGame {

void RedPointMgr::Init()
{
    m_AllNodes.clear();
    m_DirtyNodes.clear();
    m_TempDirtyNodes.clear();
    mFramePassed = 0;
    Root = New<RedPointNode>("Root");
}

void RedPointMgr::DeInit()
{
    m_AllNodes.clear();
    m_DirtyNodes.clear();
    m_TempDirtyNodes.clear();
    Root = nullptr;
    isInit = false;
}

void RedPointMgr::OnSceneLoaded(const std::string& sceneName)
{
    if (sceneName == GameSceneMgr::I().CurrentScene() && !isInit) {
        isInit = true;
    }
}

Ref<RedPointNode> RedPointMgr::GetRedPointNode(std::string_view path)
{
    if (path.empty()) {
        throw std::invalid_argument("路径不合法，不能为空");
    }
    // A cached entry that tests false counts as missing, and the path is walked again.
    if (const auto known = m_AllNodes.find(std::string(path)); known != m_AllNodes.end() && known->second) {
        return known->second;
    }
    // Root itself is not part of a path. "Root/Building" gives a child "Root" from slice 0..3,
    // then under it "Building" from slice 5..12.
    Ref<RedPointNode> current = Root;
    int start = 0;
    const int length = static_cast<int>(path.size());
    for (int i = 0; i < length; ++i) {
        if (path[i] != SplitChar) {
            continue;
        }
        if (i == length - 1) {
            throw std::invalid_argument("路径不合法，不能以路径分隔符结尾：" + std::string(path));
        }
        // A leading separator has start and i both 0; in "a//b" the second one is met with start 2
        // and i 2.
        if (start >= i) {
            throw std::invalid_argument("路径不合法，不能存在连续的路径分隔符或以路径分隔符开头：" + std::string(path));
        }
        current = current->GetOrAddChild(RangeString(path, start, i - 1));
        start = i + 1;
    }
    current = current->GetOrAddChild(RangeString(path, start, length - 1));
    // Only the requested path is cached, not the ancestors made on the way.
    m_AllNodes[std::string(path)] = current;
    return current;
}

Ref<RedPointNode> RedPointMgr::BindRedPoint(std::string_view path, RedPointType redPointType,
                                            const RedPointNode::RefreshCallback& refreshDelegate,
                                            RedPointNode::CalculateFunc calculateFunc)
{
    if (!refreshDelegate || !Root) {
        return nullptr;
    }
    const Ref<RedPointNode> node = GetRedPointNode(path);
    node->Bind(redPointType, refreshDelegate);
    // An omitted function is stored too, so binding without one clears the function the node had.
    node->SetCalculateFunc(std::move(calculateFunc));
    return node;
}

void RedPointMgr::UnBindRedPoint(std::string_view path, const RedPointNode::RefreshCallback& callback)
{
    if (callback) {
        GetRedPointNode(path)->UnBind(callback);
    }
}

bool RedPointMgr::RemoveTreeNode(std::string_view path)
{
    const auto known = m_AllNodes.find(std::string(path));
    if (known == m_AllNodes.end()) {
        return false;
    }
    const Ref<RedPointNode> node = known->second;
    m_AllNodes.erase(known);
    if (!node) {
        return false;
    }
    // Cleared before unbinding, so callbacks on a leaf still hear the drop to 0.
    node->ClearChildren();
    node->UnBindAll();
    // RangeString only views its source, so this copy has to live until RemoveChild returns.
    const std::string name = node->RedPointName;
    return node->Parent && node->Parent->RemoveChild(RangeString(name, 0, static_cast<int>(name.size()) - 1));
}

void RedPointMgr::ClearNode(std::string_view path)
{
    const auto known = m_AllNodes.find(std::string(path));
    if (known != m_AllNodes.end() && known->second) {
        known->second->ClearChildren();
    }
}

void RedPointMgr::RemoveAllTreeNode()
{
    Root->RemoveAllChild();
    m_AllNodes.clear();
}

void RedPointMgr::MarkDirtyNode(const Ref<RedPointNode>& node)
{
    // The comparison is by name, so the first path segment "Root" is skipped like the tree's root:
    // climbing from "Root/Building/Economics" ends at "Root/Building".
    if (!node || !Root || node->RedPointName == Root->RedPointName) {
        return;
    }
    if (std::ranges::find(m_DirtyNodes, node) == m_DirtyNodes.end()) {
        m_DirtyNodes.push_back(node);
    }
}

void RedPointMgr::Update(float /*dt*/)
{
    // With an interval of 10 the pass runs when the counter reaches 10, then counting restarts.
    if (++mFramePassed > DIRTY_UPDATE_INTERVAL_FRAME - 1) {
        CheckDirtyRedDotUnit();
        mFramePassed = 0;
    }
}

void RedPointMgr::CheckDirtyRedDotUnit()
{
    if (m_DirtyNodes.empty()) {
        return;
    }
    m_TempDirtyNodes.clear();
    // The queue is emptied before the updates, so parents marked by TriggerUpdate wait for the
    // next pass.
    std::swap(m_TempDirtyNodes, m_DirtyNodes);
    for (const Ref<RedPointNode>& node : std::vector(m_TempDirtyNodes)) {
        if (node) {
            node->TriggerUpdate();
        }
    }
}

} // namespace Q7::ScriptGame

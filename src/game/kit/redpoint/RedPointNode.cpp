/*
 * Holds the values of the badge tree and passes their changes on. Each real change of a node's
 * Value goes through InternalChangeValue, which calls the node's callbacks, then the manager's,
 * and queues the parent. Inner nodes keep their own share in SelfValue apart from the total in
 * Value, while a leaf uses Value alone. RangeString supplies the child keys as slices of a path
 * that must outlive them.
 */
#include "game/kit/redpoint/RedPointNode.h"

#include "base/text/Utf.h"
#include "core/log/D.h"
#include "game/kit/redpoint/RedPointMgr.h"

#include <algorithm>
#include <stdexcept>

namespace Q7::ScriptGame {

RangeString::RangeString(std::string_view source, int startIndex, int endIndex)
    : m_Source(source),
      m_StartIndex(startIndex),
      m_EndIndex(endIndex),
      m_Length(endIndex - startIndex + 1),
      m_IsSourceNullOrEmpty(source.empty())
{}

std::int32_t RangeString::GetHashCode() const
{
    if (m_IsSourceNullOrEmpty) {
        return 0;
    }
    // 0 doubles as "not computed yet", so a slice whose hash really is 0 is hashed on each call.
    // "AB" gives 65 * 31 + 66 = 2081.
    if (m_HashCode == 0) {
        // Over the UTF-16 units of the slice, as the paths' hashes are defined, not over its UTF-8 bytes.
        std::uint32_t hash = 0;
        for (const char16_t unit : base::ToUtf16(View())) {
            hash = hash * 31 + unit;
        }
        m_HashCode = static_cast<std::int32_t>(hash);
    }
    return m_HashCode;
}

bool RangeString::operator==(const RangeString& other) const
{
    // Empty sources equal only each other; otherwise the text counts, not the position or the
    // source.
    if (m_IsSourceNullOrEmpty || other.m_IsSourceNullOrEmpty) {
        return m_IsSourceNullOrEmpty == other.m_IsSourceNullOrEmpty;
    }
    return View() == other.View();
}

RedPointNode::RedPointNode(std::string name, RedPointNode* parent) : RedPointName(std::move(name)), Parent(parent) {}

void RedPointNode::Bind(RedPointType redPointType, const RefreshCallback& refreshDelegate)
{
    m_RedPointType = redPointType;
    if (refreshDelegate) {
        RefreshDelegate.push_back(refreshDelegate);
    }
}

void RedPointNode::UnBind(const RefreshCallback& refreshDelegate)
{
    const auto found = std::ranges::find(RefreshDelegate, refreshDelegate);
    if (found != RefreshDelegate.end()) {
        RefreshDelegate.erase(found);
    }
}

void RedPointNode::MarkDirty()
{
    // Unlike the manager's MarkDirty, this queues nothing: the function runs at once, and without
    // one the value stays as it is.
    if (!RedPointUnitCalculateFunc) {
        D::Error("红点运算单元:" + FullPath() + "未绑定有效计算方法!");
        return;
    }
    ChangeValue(RedPointUnitCalculateFunc());
}

void RedPointNode::ChangeValue(int newValue)
{
    // A leaf takes the number as its Value. With children it is only the node's share: a new share
    // of 2 over children totalling 3 makes Value 5.
    if (!HasChildren()) {
        InternalChangeValue(newValue);
        return;
    }
    if (newValue != SelfValue) {
        SelfValue = newValue;
        TriggerUpdate();
    }
}

void RedPointNode::TriggerUpdate()
{
    // Child values are already totals, so direct children are enough. On a leaf the sum is its own
    // Value, and nothing changes.
    int sum = getSelfValue();
    for (const auto& [name, child] : m_Children) {
        sum += child->Value;
    }
    InternalChangeValue(sum);
}

void RedPointNode::InternalChangeValue(int newValue)
{
    // An unchanged total stops the climb here, with no callbacks and no queued parent.
    if (newValue == Value) {
        return;
    }
    // Stored before the callbacks run, so one that reads the node sees the new value.
    Value = newValue;
    // A callback may unbind itself or others.
    for (const RefreshCallback& callback : std::vector(RefreshDelegate)) {
        callback(RedPointName, newValue, m_RedPointType);
    }
    RedPointMgr& mgr = RedPointMgr::I();
    if (mgr.NodeValueChangeCallback) {
        mgr.NodeValueChangeCallback(this, Value);
    }
    // The tree's root has no parent; MarkDirtyNode ignores the null.
    mgr.MarkDirtyNode(Parent);
}

Ref<RedPointNode> RedPointNode::GetOrAddChild(const RangeString& key)
{
    const Ref<RedPointNode> child = GetChild(key);
    return child ? child : AddChild(key);
}

Ref<RedPointNode> RedPointNode::GetChild(const RangeString& key) const
{
    const auto found = m_Children.find(key.View());
    return found == m_Children.end() ? Ref<RedPointNode>() : Ref<RedPointNode>(found->second);
}

Ref<RedPointNode> RedPointNode::AddChild(const RangeString& key)
{
    if (m_Children.contains(key.View())) {
        throw std::invalid_argument("子节点添加失败，不允许重复添加：" + FullPath());
    }
    // The name is copied out of the slice, because the node outlives the caller's path.
    Ptr<RedPointNode> child = New<RedPointNode>(key.ToString(), this);
    m_Children.emplace(key.ToString(), child);
    if (RedPointMgr::I().NodeNumChangeCallback) {
        RedPointMgr::I().NodeNumChangeCallback();
    }
    return child;
}

void RedPointNode::ClearChildren()
{
    // Only leaves change Value here. A leaf that was not 0 tells its callbacks and queues its
    // parent, and the inner totals follow in later passes.
    if (!HasChildren()) {
        ChangeValue(0);
        return;
    }
    SelfValue = 0;
    for (const auto& [name, child] : m_Children) {
        child->ClearChildren();
    }
}

bool RedPointNode::RemoveChild(const RangeString& key)
{
    const auto found = m_Children.find(key.View());
    if (found == m_Children.end()) {
        return false;
    }
    // Erasing a child changes no value by itself, so the node is queued. With siblings left, the
    // next pass sums without the child: 2 + 3 becomes 2.
    RedPointMgr::I().MarkDirtyNode(this);
    m_Children.erase(found);
    if (RedPointMgr::I().NodeNumChangeCallback) {
        RedPointMgr::I().NodeNumChangeCallback();
    }
    return true;
}

void RedPointNode::RemoveAllChild()
{
    if (!HasChildren()) {
        return;
    }
    // Must come before the erase, while the leaves can still report 0 to their callbacks.
    ClearChildren();
    m_Children.clear();
    RedPointMgr::I().MarkDirtyNode(this);
    if (RedPointMgr::I().NodeNumChangeCallback) {
        RedPointMgr::I().NodeNumChangeCallback();
    }
}

int RedPointNode::ChildrenCount() const
{
    int count = 0;
    for (const auto& [name, child] : m_Children) {
        // Counts the whole subtree: a node whose one child has two leaves gives 3.
        count += 1 + child->ChildrenCount();
    }
    return count;
}

std::vector<Ref<RedPointNode>> RedPointNode::Children() const
{
    std::vector<Ref<RedPointNode>> children;
    // Direct children only, in the map's name order.
    for (const auto& [name, child] : m_Children) {
        children.emplace_back(child);
    }
    return children;
}

const std::string& RedPointNode::FullPath() const
{
    // Built once and kept, so a node's name and parent must not change afterwards. The tree's root
    // is left out, which makes the result match the path used for lookup, such as "Root/Building".
    if (m_FullPath.empty()) {
        const RedPointNode* root = RedPointMgr::I().GetRoot().Get();
        m_FullPath =
            Parent && Parent != root ? Parent->FullPath() + RedPointMgr::SplitChar + RedPointName : RedPointName;
    }
    return m_FullPath;
}

} // namespace Q7::ScriptGame

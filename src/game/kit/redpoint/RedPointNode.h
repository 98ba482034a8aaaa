#pragma once

#include "base/object/Callback.h"
#include "game/Fwd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Q7::ScriptGame {

/// How a badge shows a value.
enum class RedPointType : std::int32_t
{
    NONE = 0,
    RED = 1,
    NUMBER = 2,
    NEW = 4,
    HOT = 8,
    FLOAT = 16,
};

/// The paths that features share.
namespace RedPointNodeNameDef {

constexpr std::string_view HudQuest = "Root/Quest";
constexpr std::string_view HudBuilding = "Root/Building";
constexpr std::string_view CreateBuindingTag_Decoration = "Root/Building/Decoration";
constexpr std::string_view CreateBuindingTag_Military = "Root/Building/Military";
constexpr std::string_view CreateBuindingTag_Economics = "Root/Building/Economics";
constexpr std::string_view HudExploration = "Root/Exploration";
constexpr std::string_view Exploration_Storing = "Root/Exploration/Storing";

/// The folder of a tab of the building shop, by the shop label of its buildings; empty for a label without a tab.
constexpr std::string_view CreateBuindingTagOf(int32_t shopLabel)
{
    switch (shopLabel) {
    case 1:
        return CreateBuindingTag_Economics;
    case 2:
        return CreateBuindingTag_Military;
    case 3:
        return CreateBuindingTag_Decoration;
    default:
        return {};
    }
}

} // namespace RedPointNodeNameDef

/// One segment of a path, as a slice of the whole path, so that walking a path makes no substrings.
struct RangeString
{
    RangeString(std::string_view source, int startIndex, int endIndex);

    std::string_view View() const { return m_Source.substr(m_StartIndex, m_Length); }
    std::string ToString() const { return std::string(View()); }
    /// h = h * 31 + each character, wrapping; 0 for an empty source.
    std::int32_t GetHashCode() const;
    bool operator==(const RangeString& other) const;

    std::string_view m_Source;
    int m_StartIndex;
    int m_EndIndex;
    int m_Length;
    bool m_IsSourceNullOrEmpty;

private:
    mutable std::int32_t m_HashCode = 0;
};

/// A node of the badge tree. A node with children shows its own share plus the sum of theirs, once the manager's
/// dirty pass has reached it. Main thread only.
class RedPointNode final : public Object
{
public:
    using RefreshCallback = Action<const std::string&, int, RedPointType>;
    using CalculateFunc = std::function<int()>;

    explicit RedPointNode(std::string name, RedPointNode* parent = nullptr);

    void Bind(RedPointType redPointType, const RefreshCallback& refreshDelegate);
    void SetCalculateFunc(CalculateFunc calculateFunc) { RedPointUnitCalculateFunc = std::move(calculateFunc); }
    /// Removes one copy of the callback.
    void UnBind(const RefreshCallback& refreshDelegate);
    void UnBindAll() { RefreshDelegate.clear(); }
    /// Recomputes the value through the node's function.
    void MarkDirty();
    void ChangeValue(int newValue);
    int getSelfValue() const { return HasChildren() ? SelfValue : Value; }
    void TriggerUpdate();
    void InternalChangeValue(int newValue);

    Ref<RedPointNode> GetOrAddChild(const RangeString& key);
    Ref<RedPointNode> GetChild(const RangeString& key) const;
    /// Throws when the child exists.
    Ref<RedPointNode> AddChild(const RangeString& key);
    /// Leaves set to 0, inner shares to 0.
    void ClearChildren();
    bool RemoveChild(const RangeString& key);
    void RemoveAllChild();

    bool HasChildren() const { return !m_Children.empty(); }
    int ChildrenCount() const;
    std::vector<Ref<RedPointNode>> Children() const;
    const std::string& FullPath() const;
    std::string ToString() const { return FullPath(); }
    size_t BoundCount() const { return RefreshDelegate.size(); }

    std::string RedPointName;
    /// The display type that the last binding gave.
    RedPointType m_RedPointType = RedPointType::NONE;
    int Value = 0;
    int SelfValue = 0;
    RedPointNode* Parent = nullptr;
    CalculateFunc RedPointUnitCalculateFunc;

private:
    std::map<std::string, Ptr<RedPointNode>, std::less<>> m_Children;
    std::vector<RefreshCallback> RefreshDelegate;
    mutable std::string m_FullPath;
};

} // namespace Q7::ScriptGame

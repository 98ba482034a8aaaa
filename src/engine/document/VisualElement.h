#pragma once

#include "base/object/CallbackList.h"
#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "engine/document/StyleSheet.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Image;
} // namespace engine

namespace engine::document {

class VisualElement;

/// A click that bubbles from the innermost element hit up to the root of its tree.
struct ElementClick
{
    VisualElement* Target = nullptr;        ///< The innermost element under the pointer.
    VisualElement* CurrentTarget = nullptr; ///< The element whose handlers run now.
};

enum class PickingMode
{
    Position, ///< Takes the pointer over its rectangle.
    Ignore,   ///< Lets the pointer through; its children may still take it.
};

/// An element of the document UI: a tree of named, classed elements that style sheets dress and that is drawn by the
/// retained UI underneath, one node per element. Children stand in a column (or a row) in their order; the last
/// child is drawn on top. Main thread only.
class VisualElement : public base::Object
{
public:
    explicit VisualElement(std::string name = {});
    ~VisualElement() override;
    VisualElement(const VisualElement&) = delete;
    VisualElement& operator=(const VisualElement&) = delete;

    const std::string& Name() const { return m_Name; }
    const base::Ref<Node>& GetNode() const { return m_Node; }
    VisualElement* Parent() const { return m_Parent; }

    /// Children of a scroll view go into its content.
    virtual VisualElement& ContentContainer() { return *this; }
    void Add(const base::Ptr<VisualElement>& child);
    void Insert(int index, const base::Ptr<VisualElement>& child);
    void Remove(const base::Ptr<VisualElement>& child);
    void RemoveAt(int index);
    void RemoveFromHierarchy();
    void Clear();
    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    int IndexOf(const VisualElement* child) const;
    const base::Ptr<VisualElement>& ElementAt(int index) const { return m_Children.at(static_cast<size_t>(index)); }
    const std::vector<base::Ptr<VisualElement>>& Children() const { return m_Children; }
    /// The first element of that name below this one, depth first; empty when there is none.
    base::Ptr<VisualElement> Q(std::string_view name) const;
    template <class T>
    base::Ptr<T> Q(std::string_view name) const
    {
        return Q(name).As<T>();
    }

    void AddToClassList(const std::string& className);
    void ClearClassList();
    bool ClassListContains(std::string_view className) const;

    /// Sheets apply to this element and all below it, the last added winning.
    void AddStyleSheet(const base::Ptr<StyleSheet>& sheet);
    void RemoveStyleSheet(const base::Ptr<StyleSheet>& sheet);
    /// The style from the sheets and the classes, merged with what was set inline.
    const ElementStyle& ResolvedStyle() const { return m_Resolved; }
    void SetInlineStyle(const ElementStyle& style);

    bool Displayed() const { return m_Displayed; }
    void SetDisplay(bool displayed);
    PickingMode Picking() const { return m_Picking; }
    void SetPickingMode(PickingMode mode);

    /// Registers a handler for clicks that reach this element in the bubbling phase. The id removes it.
    int RegisterClick(std::function<void(const ElementClick&)> handler);
    void UnregisterClick(int id);
    /// Runs the click from this element, as the target, up to the root.
    void DispatchClick();

protected:
    /// Applies the resolved style to the node; kinds with text apply its colour and size too.
    virtual void ApplyStyle();
    base::Ref<Node> m_Node;
    base::Ref<Image> m_Background;

private:
    void Restyle();
    void FitToContent(const ElementStyle& style);
    void CollectSheets(std::vector<const StyleSheet*>& sheets) const;
    void AttachNode(VisualElement& child, int index);

    std::string m_Name;
    VisualElement* m_Parent = nullptr;
    std::vector<base::Ptr<VisualElement>> m_Children;
    std::vector<std::string> m_Classes;
    std::vector<base::Ptr<StyleSheet>> m_StyleSheets;
    ElementStyle m_Inline;
    ElementStyle m_Resolved;
    bool m_Displayed = true;
    PickingMode m_Picking = PickingMode::Position;
    std::vector<std::pair<int, std::function<void(const ElementClick&)>>> m_ClickHandlers;
    int m_LastClickId = 0;
};

} // namespace engine::document

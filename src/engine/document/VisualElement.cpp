/*
 * Keeps a tree of elements in step with a tree of scene nodes and styles it. Inserting an element
 * links it to its parent, hangs its node at the same index and restyles it; removing it undoes the
 * links and hides the node. Changes of classes, inline style or added sheets run Restyle, which
 * resolves the style from the sheets of the ancestors and writes it to the node's layout
 * components, then goes down to the children. Clicks enter through a component on the node and
 * climb the parent links.
 */
#include "engine/document/VisualElement.h"

#include "base/log/Log.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LinearLayout.h"
#include "engine/ui/rect/RectTransform.h"

#include <algorithm>

namespace engine::document {

namespace {

/// Hands the clicks of the node to its element, which bubbles them.
class ElementClickReceiver final : public Component, public IPointerClickHandler
{
public:
    explicit ElementClickReceiver(VisualElement& element) : m_Element(&element) {}

    void OnPointerClick(PointerData& /*data*/) override
    {
        // Holds the element for the whole dispatch, since a handler may drop the last other
        // pointer to it. When the element is already gone the click is dropped.
        if (const base::Ptr<VisualElement> element = m_Element) {
            element->DispatchClick();
        }
    }

private:
    base::Ref<VisualElement> m_Element;
};

// Two opposite edges stretch the element between them; one edge pins it there with its width or height.
void PlaceAbsolutely(RectTransform& rect, const ElementStyle& style)
{
    const bool stretchX = style.Left && style.Right;
    const bool stretchY = style.Top && style.Bottom;
    // Anchors are shares of the parent with y pointing up, so 1 is its top. Without any edge set
    // the element sits at the top left, and when both edges of an axis are set its width or height
    // has no effect.
    const float anchorX = stretchX ? 0.0F : (style.Right && !style.Left ? 1.0F : 0.0F);
    const float anchorY = stretchY ? 0.0F : (style.Bottom && !style.Top ? 0.0F : 1.0F);
    rect.SetAnchors({anchorX, anchorY}, {stretchX ? 1.0F : anchorX, stretchY ? 1.0F : anchorY});
    const float width = style.Width.value_or(0);
    const float height = style.Height.value_or(0);
    const float left = style.Left.value_or(0);
    const float right = style.Right.value_or(0);
    const float top = style.Top.value_or(0);
    const float bottom = style.Bottom.value_or(0);
    base::Vector2 min;
    base::Vector2 max;
    if (stretchX) {
        min.x = left;
        max.x = -right;
    } else if (style.Right && !style.Left) {
        // With Right = 10 and Width = 100 the offsets from the parent's right edge are -110 and
        // -10.
        min.x = -right - width;
        max.x = -right;
    } else {
        min.x = left;
        max.x = left + width;
    }
    if (stretchY) {
        min.y = bottom;
        max.y = -top;
    } else if (style.Bottom && !style.Top) {
        min.y = bottom;
        max.y = bottom + height;
    } else {
        // With Top = 20 and Height = 50 the offsets from the parent's top are -70 and -20;
        // downward is negative.
        min.y = -top - height;
        max.y = -top;
    }
    rect.SetOffsets(min, max);
}

} // namespace

// The node stays inactive until AttachNode, so a detached element does not show. A vertical layout
// is the starting point, which ApplyStyle swaps for a horizontal one when the style asks for a
// row. No style is applied here; that comes with the first Restyle.
VisualElement::VisualElement(std::string name) : m_Name(std::move(name))
{
    m_Node = Node::Create(m_Name.empty() ? "VisualElement" : m_Name);
    m_Node->SetActive(false);
    RectTransform& rect = RectTransform::GetOrAdd(*m_Node);
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    m_Background = m_Node->AddComponent<Image>();
    m_Background->SetColor(base::Color::Clear);
    m_Node->AddComponent<VerticalLayout>();
    m_Node->AddComponent<LayoutElement>();
    m_Node->AddComponent<ElementClickReceiver>(*this);
}

VisualElement::~VisualElement()
{
    base::Guarded([this] { Destroy(m_Node); });
}

void VisualElement::Add(const base::Ptr<VisualElement>& child)
{
    VisualElement& content = ContentContainer();
    content.Insert(content.ChildCount(), child);
}

void VisualElement::Insert(int index, const base::Ptr<VisualElement>& child)
{
    // The index counts in the container that really holds the children, so the call is handed over
    // before anything is changed.
    VisualElement& content = ContentContainer();
    if (&content != this) {
        content.Insert(index, child);
        return;
    }
    // `child` may refer to an entry of the very list that the removal below erases from, so a copy
    // keeps both the pointer and the element alive.
    const base::Ptr<VisualElement> kept = child;
    if (kept->m_Parent) {
        kept->RemoveFromHierarchy();
    }
    // Clamped after the removal, because moving a child within its parent shortens the list.
    // Adding one of 3 children again passes 3, the removal leaves 2, and the clamp puts it at 2,
    // the end.
    index = std::clamp(index, 0, ChildCount());
    m_Children.insert(m_Children.begin() + index, kept);
    kept->m_Parent = this;
    AttachNode(*kept, index);
    kept->Restyle();
}

void VisualElement::AttachNode(VisualElement& child, int index)
{
    child.m_Node->SetParent(m_Node, false);
    // The node takes the element's own index, so that the drawing order follows m_Children.
    child.m_Node->SetSiblingIndex(index);
    child.m_Node->SetActive(child.m_Displayed);
}

void VisualElement::Remove(const base::Ptr<VisualElement>& child)
{
    VisualElement& content = ContentContainer();
    const int index = content.IndexOf(child.Get());
    if (index >= 0) {
        content.RemoveAt(index);
    }
}

void VisualElement::RemoveAt(int index)
{
    // The copy keeps the child alive past the erase. at() throws for an index out of range, a
    // negative one included, before anything has changed.
    const base::Ptr<VisualElement> child = m_Children.at(static_cast<size_t>(index));
    m_Children.erase(m_Children.begin() + index);
    child->m_Parent = nullptr;
    child->m_Node->SetActive(false);
    child->m_Node->SetParent(nullptr, false);
}

void VisualElement::RemoveFromHierarchy()
{
    if (m_Parent) {
        // m_Parent is the container that Insert put the element into, so its own list is the right
        // one to search.
        m_Parent->RemoveAt(m_Parent->IndexOf(this));
    }
}

void VisualElement::Clear()
{
    VisualElement& content = ContentContainer();
    while (content.ChildCount() > 0) {
        content.RemoveAt(content.ChildCount() - 1);
    }
}

int VisualElement::IndexOf(const VisualElement* child) const
{
    for (size_t index = 0; index < m_Children.size(); ++index) {
        if (m_Children[index].Get() == child) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

base::Ptr<VisualElement> VisualElement::Q(std::string_view name) const
{
    for (const base::Ptr<VisualElement>& child : m_Children) {
        if (child->m_Name == name) {
            return child;
        }
        if (base::Ptr<VisualElement> found = child->Q(name)) {
            return found;
        }
    }
    return nullptr;
}

void VisualElement::AddToClassList(const std::string& className)
{
    if (!ClassListContains(className)) {
        m_Classes.push_back(className);
        Restyle();
    }
}

void VisualElement::ClearClassList()
{
    m_Classes.clear();
    Restyle();
}

bool VisualElement::ClassListContains(std::string_view className) const
{
    return std::ranges::find(m_Classes, className) != m_Classes.end();
}

void VisualElement::AddStyleSheet(const base::Ptr<StyleSheet>& sheet)
{
    if (sheet) {
        // Taking the sheet out first means it is held once, and adding it again moves it to the
        // end, where it wins over the others.
        RemoveStyleSheet(sheet);
        m_StyleSheets.push_back(sheet);
        Restyle();
    }
}

void VisualElement::RemoveStyleSheet(const base::Ptr<StyleSheet>& sheet)
{
    std::erase(m_StyleSheets, sheet);
}

void VisualElement::SetInlineStyle(const ElementStyle& style)
{
    m_Inline.Merge(style);
    Restyle();
}

void VisualElement::CollectSheets(std::vector<const StyleSheet*>& sheets) const
{
    // Ancestors go first, so that the sheets nearest to the element are merged last.
    if (m_Parent) {
        m_Parent->CollectSheets(sheets);
    }
    for (const base::Ptr<StyleSheet>& sheet : m_StyleSheets) {
        sheets.push_back(sheet.Get());
    }
}

void VisualElement::Restyle()
{
    std::vector<const StyleSheet*> sheets;
    CollectSheets(sheets);
    // Starts from nothing, so values of a class that is gone do not linger. Sheets are the outer
    // loop: a later sheet beats an earlier one whatever the order of the classes, and within one
    // sheet the later class of the list wins. The inline style comes last.
    ElementStyle resolved;
    for (const StyleSheet* sheet : sheets) {
        for (const std::string& className : m_Classes) {
            if (const ElementStyle* style = sheet->Find(className)) {
                resolved.Merge(*style);
            }
        }
    }
    resolved.Merge(m_Inline);
    m_Resolved = resolved;
    ApplyStyle();
    // Children follow after this element is resolved, because ApplyStyle reads the parent's Row to
    // choose the axis they grow along.
    for (const base::Ptr<VisualElement>& child : m_Children) {
        child->Restyle();
    }
}

void VisualElement::ApplyStyle()
{
    const ElementStyle& style = m_Resolved;
    RectTransform& rect = RectTransform::GetOrAdd(*m_Node);
    const base::Ref<LayoutElement> layout = m_Node->GetComponent<LayoutElement>();
    const bool absolute = style.Absolute.value_or(false);
    layout->SetIgnoreLayout(absolute);
    // Unset sizes are written as -1 rather than skipped, so that a size from an earlier style is
    // taken back.
    layout->SetPreferredSize(0, style.Width.value_or(-1));
    layout->SetPreferredSize(1, style.Height.value_or(-1));
    layout->SetMinSize(0, style.Width.value_or(-1));
    layout->SetMinSize(1, style.Height.value_or(-1));
    // Growing is along the parent's direction only.
    const int along = m_Parent && m_Parent->ResolvedStyle().Row.value_or(false) ? 0 : 1;
    layout->SetFlexibleSize(along, style.Grow.value_or(-1));
    layout->SetFlexibleSize(1 - along, -1);
    if (absolute) {
        PlaceAbsolutely(rect, style);
    }
    FitToContent(style);
    if (const base::Ref<LinearLayout> group = m_Node->GetComponent<LinearLayout>()) {
        const bool row = style.Row.value_or(false);
        const bool isRow = dynamic_cast<HorizontalLayout*>(group.Get()) != nullptr;
        if (row != isRow) {
            // Destroyed at once and not at the end of the frame: the replacement is added right
            // after, and the lookup below has to find that one.
            DestroyImmediate(group);
            if (row) {
                m_Node->AddComponent<HorizontalLayout>();
            } else {
                m_Node->AddComponent<VerticalLayout>();
            }
        }
    }
    if (const base::Ref<LinearLayout> group = m_Node->GetComponent<LinearLayout>()) {
        const float padding = style.Padding.value_or(0);
        group->SetPadding(Insets{padding, padding, padding, padding});
        group->SetSpacing(style.Spacing.value_or(0));
        // The axis across the children's direction: 1 (vertical) for a row, 0 (horizontal) for a
        // column.
        const int across = style.Row.value_or(false) ? 1 : 0;
        group->SetExpands(across, true);
    }
    m_Background->SetColor(style.Background.value_or(base::Color::Clear));
}

void VisualElement::FitToContent(const ElementStyle& style)
{
    // An absolute element that no size and no pair of edges fixes along an axis takes what its children ask.
    const bool absolute = style.Absolute.value_or(false);
    const bool fitWidth = absolute && !style.Width && !(style.Left && style.Right);
    const bool fitHeight = absolute && !style.Height && !(style.Top && style.Bottom);
    base::Ref<ContentSizeFitter> fitter = m_Node->GetComponent<ContentSizeFitter>();
    // An element that needs no fitter gets none, but one that has a fitter from an earlier style
    // must go on, so that its axes are set back to Unconstrained. An absolute element with Left,
    // Right and no Height is fitted vertically only.
    if (!fitWidth && !fitHeight && !fitter) {
        return;
    }
    if (!fitter) {
        fitter = m_Node->AddComponent<ContentSizeFitter>();
    }
    fitter->SetFit(0, fitWidth ? FitMode::PreferredSize : FitMode::Unconstrained);
    fitter->SetFit(1, fitHeight ? FitMode::PreferredSize : FitMode::Unconstrained);
}

void VisualElement::SetDisplay(bool displayed)
{
    m_Displayed = displayed;
    // A detached element stays inactive even when displayed; AttachNode reads m_Displayed later.
    // The second test is for a root, which has a parent node but no parent element.
    m_Node->SetActive(displayed && (m_Parent != nullptr || m_Node->Parent()));
}

void VisualElement::SetPickingMode(PickingMode mode)
{
    m_Picking = mode;
    m_Background->RaycastTarget = mode == PickingMode::Position;
}

int VisualElement::RegisterClick(std::function<void(const ElementClick&)> handler)
{
    // Ids count up from 1 and are not reused within the element, so an old id cannot remove a
    // newer handler.
    m_ClickHandlers.emplace_back(++m_LastClickId, std::move(handler));
    return m_LastClickId;
}

void VisualElement::UnregisterClick(int id)
{
    std::erase_if(m_ClickHandlers, [id](const auto& entry) { return entry.first == id; });
}

void VisualElement::DispatchClick()
{
    const base::Ptr<VisualElement> target = this;
    // The parent is read after the handlers of an element have run. If one of them takes that
    // element out of its tree, m_Parent is null and the bubbling ends there. The copied list means
    // that a handler removed during the click still runs for it, and one added waits for the next.
    for (base::Ptr<VisualElement> current = this; current; current = current->m_Parent) {
        // Handlers may add or remove handlers, or take the element out of its tree.
        const auto handlers = current->m_ClickHandlers;
        for (const auto& [id, handler] : handlers) {
            base::Guarded([&] { handler(ElementClick{target.Get(), current.Get()}); });
        }
    }
}

} // namespace engine::document

#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/rect/UiComponent.h"

#include <vector>

namespace QEL::UI {

class QELScrollRect;
class QELTabGroup;

/// Turns the horizontal scroll view on its node into a pager: the children of the content are the pages, and after a
/// drag the view glides to the nearest one. Main thread only.
class QELPageView : public UiComponent, public IBeginDragHandler, public IEndDragHandler
{
public:
    static void RegisterType();

    /// -1 until a page has been chosen.
    int GetPageIndex() const { return m_CurrentPageIndex; }
    /// Jumps there. An index without a page is ignored.
    void pageTo(int index);

    void OnBeginDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;

    Ref<RectTransform> content;
    /// Either may mark the current page. Its first toggle or tab is copied until each page has one.
    Ref<Node> toggleList;
    Ref<QELTabGroup> tabGroup;
    /// How far a drag's movement is carried on when the page is chosen.
    float sensitivity = 0;
    /// The glide lasts the inverse of this, in seconds.
    float smooting = 4;

    Action<int> OnPageChanged;
    Action<> OnInitAction;

protected:
    void Start() override;

private:
    void Update() override;
    void AddMarkerFor(int page);
    void ChoosePage(int index);

    Ref<QELScrollRect> m_View;
    std::vector<float> m_PagePositions;
    int m_CurrentPageIndex = -1;
    bool m_IsGliding = false;
    float m_PositionAtDragStart = 0;
    float m_GlideTime = 0;
    float m_GlideTarget = 0;
};

} // namespace QEL::UI

/*
 * Lays the pages out side by side and moves the scroll view between them. Start gives the content
 * one view width per child and stores each page's scroll position, under the same index as the
 * page. A drag's end picks the nearest stored position, and Update then glides there over several
 * frames, while pageTo jumps. Both report through ChoosePage, which raises the event and sets the
 * markers.
 */
#include "ui/widgets/tabs/QELPageView.h"

#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/widgets/controls/QELScrollRect.h"
#include "ui/widgets/tabs/QELTabGroup.h"

#include <algorithm>

namespace QEL::UI {

namespace {

/// The copy is switched off before it wakes, or it would switch the original off.
Ref<Toggle> CopySwitchedOff(const Node& original, const Ref<Node>& parent)
{
    const Ptr<Node> copy = CopyDetached(original);
    const Ref<Toggle> toggle = copy->GetComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(false);
    copy->SetParent(parent, false);
    return toggle;
}

} // namespace

void QELPageView::RegisterType()
{
    Reflect<QELPageView, UiComponent>("QELPageView")
        .Field("Content", &QELPageView::content)
        .Field("ToggleList", &QELPageView::toggleList)
        .Field("TabGroup", &QELPageView::tabGroup)
        .Field("Sensitivity", &QELPageView::sensitivity)
        .Field("Smooting", &QELPageView::smooting)
        .Method("pageTo", &QELPageView::pageTo);
}

void QELPageView::pageTo(int index)
{
    // Before Start has run there are no positions, so every index is ignored.
    if (index >= 0 && index < std::ssize(m_PagePositions)) {
        m_View->SetHorizontalValue(m_PagePositions[index]);
        ChoosePage(index);
    }
}

void QELPageView::OnBeginDrag(PointerData& /*data*/)
{
    // Stops a running glide, which would otherwise pull against the drag.
    m_IsGliding = false;
    m_PositionAtDragStart = m_View->NormalizedPosition(0);
}

void QELPageView::OnEndDrag(PointerData& /*data*/)
{
    if (m_PagePositions.empty()) {
        return;
    }
    const float position = m_View->NormalizedPosition(0);
    // With pages at 0, 0.5 and 1, a drag from 0 to 0.2 at sensitivity 1 aims at 0.4 and picks page
    // 1; at sensitivity 0 it aims at 0.2 and returns to page 0. On a tie the earlier page wins.
    const float aim = Clamp01(position + (position - m_PositionAtDragStart) * sensitivity);
    const auto nearest = std::ranges::min_element(m_PagePositions, {}, [aim](float at) { return std::abs(at - aim); });
    m_GlideTarget = *nearest;
    m_GlideTime = 0;
    m_IsGliding = true;
    ChoosePage(static_cast<int>(nearest - m_PagePositions.begin()));
}

void QELPageView::Start()
{
    m_View = GetNode()->GetComponent<QELScrollRect>();
    // A layout may have yet to give the view its size.
    Canvas::ForceUpdateAll();
    const Vector2 page = GetRectTransform().Size();
    const int count = content->GetNode()->ChildCount();
    content->SetSizeDelta({page.x * static_cast<float>(count), page.y});

    const float travel = content->Size().x - page.x;
    for (int i = 0; i < count; ++i) {
        // Four pages 100 wide leave a travel of 300 and give 0, 1/3, 2/3 and 1. A single page has
        // no travel, and the test avoids a division by zero.
        m_PagePositions.push_back(travel > 0 ? static_cast<float>(i) * page.x / travel : 0);
        AddMarkerFor(i);
    }
    // Raised last, so that a listener can already call pageTo.
    OnInitAction();
}

void QELPageView::Update()
{
    if (!m_IsGliding) {
        return;
    }
    m_GlideTime += Time::DeltaTime();
    const float share = m_GlideTime * smooting;
    // Starts from the current position, not from where the drag ended, so a growing share of the
    // remaining way is covered.
    m_View->SetHorizontalValue(Lerp(m_View->NormalizedPosition(0), m_GlideTarget, share));
    m_IsGliding = share < 1;
}

void QELPageView::AddMarkerFor(int page)
{
    if (toggleList && toggleList->ChildCount() <= page) {
        CopySwitchedOff(*toggleList->GetChild(0), toggleList);
    }
    if (tabGroup && !tabGroup->TabList.empty() && std::ssize(tabGroup->TabList) <= page) {
        const Ref<Toggle> copy = CopySwitchedOff(*tabGroup->TabList.front()->GetNode(), tabGroup->GetNode());
        // RegisterTab skips a tab that is already listed, so it does not matter if the copy has
        // registered itself on being enabled.
        tabGroup->RegisterTab(*copy.As<QELTab>(), false);
    }
}

void QELPageView::ChoosePage(int index)
{
    // The event is raised only for a change of page, but the markers below are set each time.
    if (Assign(m_CurrentPageIndex, index)) {
        OnPageChanged(index);
    }
    if (toggleList) {
        toggleList->GetChild(index)->GetComponent<Toggle>()->SetIsOn(true);
    }
    if (tabGroup && index < std::ssize(tabGroup->TabList) && tabGroup->TabList[index]) {
        tabGroup->TabList[index]->SetIsOn(true);
    }
}

} // namespace QEL::UI

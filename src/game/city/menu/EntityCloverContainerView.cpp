/*
 * Binds the widgets of a ring of buttons and turns their presses into a stream of indexes. The
 * constructor fixes the count and fills the lists of nodes, icons and click targets in step, so
 * one index reaches the same button in each of them. The presenter hears a press by that index and
 * sets the icon by it too.
 */
#include "game/city/menu/EntityCloverContainerView.h"

#include "engine/ui/rect/RectTransform.h"

namespace Q7::ScriptGame::City {

EntityCloverContainerView::EntityCloverContainerView(int count)
    : UnifyWidgetView("Widget/CloverContainer/EntityCloverContainer" + std::to_string(count)), m_Count(count)
{
    // Names count from 1 and indexes from 0: in a ring of three, a press on "Root/Buttons/3/Btn"
    // reports 2.
    for (int k = 1; k <= count; ++k) {
        const std::string button = "Root/Buttons/" + std::to_string(k);
        m_Gos.emplace_back(this, button);
        m_Icons.emplace_back(this, button + "/Btn/Icon");
        const Ptr<UIClick>& click = m_Clicks.emplace_back(New<UIClick>(this, button + "/Btn"));
        *click = {this, [this, index = k - 1] { m_OnClickIndex.OnNext(index); }};
    }
}

void EntityCloverContainerView::SetIconByIndex(int index, const Ptr<engine::Sprite>& sprite, bool isGrey)
{
    if (index < 0 || index >= m_Count) {
        return;
    }
    if (const Ref<QELImage>& icon = m_Icons.at(index)) {
        icon->SetSprite(sprite);
        icon->SetGrey(isGrey);
    }
}

Ref<engine::RectTransform> EntityCloverContainerView::GetButtonsRect(int index) const
{
    if (index < 0 || index >= m_Count || !m_Gos.at(index)) {
        return nullptr;
    }
    return m_Gos.at(index)->GetComponent<engine::RectTransform>();
}

Ref<engine::RectTransform> EntityCloverContainerView::GetNotEmptyRect() const
{
    // Climbs from "Root/Buttons/1" past "Buttons" to "Root", so the ring must have at least one
    // button.
    const Ref<Node>& first = m_Gos.front();
    const Ref<Node> root = first && first->Parent() ? first->Parent()->Parent() : Ref<Node>();
    return root ? root->GetComponent<engine::RectTransform>() : Ref<engine::RectTransform>();
}

void EntityCloverContainerView::OnDeInit()
{
    m_OnClickIndex.Dispose();
}

} // namespace Q7::ScriptGame::City

/*
 * Collects the graphics of the listed nodes in init, which the carousel calls when it makes a
 * slot, and gives them one colour in SetColor. Until init has run, SetColor has nothing to colour.
 */
#include "ui/widgets/carousel/ScrollViewProItem.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/widgets/carousel/ScrollViewPro.h"
#include "ui/widgets/images/UISkewImage.h"

namespace QEL::UI {

void ScrollViewProItem::RegisterType()
{
    Reflect<ScrollViewProItem, Component>("ScrollViewProItem")
        .Field("ColorControlList", &ScrollViewProItem::colorControlList)
        .Field("AutoFindEnchanceScollView", &ScrollViewProItem::autoFindEnchanceScollView);
}

void ScrollViewProItem::init()
{
    // Emptied first, so that a second call does not list a graphic twice.
    m_Tinted.clear();
    for (const Ref<Node>& node : colorControlList) {
        if (node && !node->GetComponent<UISkewImage>()) {
            m_Tinted.push_back(node->GetComponent<Graphic>());
        }
    }
}

void ScrollViewProItem::SetColor(Color color)
{
    for (const Ref<Graphic>& graphic : m_Tinted) {
        // A listed node need not have a Graphic, and its entry is then empty.
        if (graphic) {
            graphic->SetColor(color);
        }
    }
}

void ScrollViewProItem::Start()
{
    if (!autoFindEnchanceScollView) {
        return;
    }
    if (const Ref<ScrollViewPro> carousel = GetNode()->GetComponentInParent<ScrollViewPro>()) {
        carousel->TakeDragsOf(GetNode());
    }
}

} // namespace QEL::UI

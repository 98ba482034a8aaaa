#pragma once

#include "engine/scene/Component.h"
#include "ui/widgets/carousel/ScrollViewPro.h"

namespace QEL::UI {

/// Makes drags on its node turn a carousel. Main thread only.
class ScrollViewProDragItem : public Component
{
public:
    Ref<ScrollViewPro> esv;

protected:
    void Start() override
    {
        if (esv) {
            esv->TakeDragsOf(GetNode());
        }
    }
};

} // namespace QEL::UI

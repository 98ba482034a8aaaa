#pragma once

#include "core/Fwd.h"
#include "engine/scene/Component.h"

namespace QEL::UI {

/// Turns the scene's node "IconArrow" upside down at every click of the button on its node. Main thread only.
class BtnGiftController : public Component
{
protected:
    void Start() override;

private:
    void TurnArrow();

    Ref<Node> m_Arrow;
};

} // namespace QEL::UI

#pragma once

#include "core/Fwd.h"
#include "engine/scene/Component.h"

namespace QEL::UI {

/// Shows and hides a list with the button on its node. Main thread only.
class BtnDropDown : public Component
{
public:
    static void RegisterType();

    void OnBtnDropDownClicked();
    /// Does not change what the next click does.
    void ListShowControl(bool show);

    Ref<Node> ListView;

protected:
    void Start() override;

private:
    bool m_IsHiden = true;
};

} // namespace QEL::UI

#pragma once

#include "ui/window/UIWnd.h"

namespace QEL::UI {

/// The window that takes every touch while `ScreenMaskFlagMgr` has a reason. Focus mode never hides it.
class UIGlobalScreenMask final : public UIWnd
{
public:
    UIGlobalScreenMask();

    /// Whether the events that ask for the mask are heeded.
    static void SetEnable(bool isEnable);
    static bool CheckGlobalMaskShow();

    void SetIsHidden(bool /*hidden*/) override {}
};

} // namespace QEL::UI

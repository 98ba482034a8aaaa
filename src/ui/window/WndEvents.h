#pragma once

#include "base/object/Ptr.h"
#include "ui/Fwd.h"
#include "ui/window/WndSettings.h"

#include <string>

// The window manager raises these, with the sender "WndMgr".

namespace QEL::UI {

/// Also when a window that is open is opened again.
struct TEventOnWindowShow
{
    Ptr<UIWnd> ui;
};

struct TEventOnWindowHide
{
    std::string UIName;
    UI::ScreenArea ScreenArea = ScreenArea::None;
};

} // namespace QEL::UI

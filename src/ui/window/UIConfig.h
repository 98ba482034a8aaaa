#pragma once

#include "engine/scene/Component.h"
#include "ui/Fwd.h"
#include "ui/window/WndSettings.h"

#include <string>

namespace QEL::UI {

/// A window's settings, on the root of its template. Where there is one, it replaces every setting of the class.
class UIConfig final : public Component
{
public:
    struct BasicSet
    {
        UI::WndType WndType = WndType::PopUp;
        ESortingOrder SortingOrder = ESortingOrder::Auto;
        UICacheType CacheType = UICacheType::NoCache;
        UI::ScreenArea ScreenArea = ScreenArea::None;
    };

    struct AudioSet
    {
        bool PlayOpenAudio = true;
        std::string OpenAudioName;
        bool PlayCloseAudio = true;
        std::string CloseAudioName;
    };

    struct MaskSet
    {
        bool AddUIMask = true;
        bool BlockClick = true;
        bool BlockDrag = true;
        bool ClickClose = false;
        bool DragClose = false;
        bool ClickThrough = false;
        bool AddBlurPanel = true;
        /// From 0 to 1, or above that to 255. A negative value keeps the panel's own.
        float BlurPanelAlpha = -1;
    };

    static void RegisterType();

    BasicSet Basic;
    AudioSet Audio;
    MaskSet Mask;
};

} // namespace QEL::UI

#pragma once

#include "base/object/Callback.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "ui/Fwd.h"

namespace engine {
class Image;
class RawImage;
class RenderTexture;
} // namespace engine

namespace QEL::UI {

/// A blurred picture of the world, without any window, under a tinted overlay. A tap on a pointer listener on its node
/// or below closes the top window.
class UICommonBluredBackground final : public Component
{
public:
    static void RegisterType();

    /// With `reblur` the picture is taken at the end of the frame, and shown then unless `Hide` comes first.
    void Show(bool reblur = true, Action<> onShown = {});
    void Hide();

private:
    void Awake() override;
    void OnDestroy() override;

    Routine BlurAndShow(Action<> onShown);
    void RenderBlurredWorld();
    void ShowImages(bool show) const;

    Ref<RawImage> m_ImageBluredBackground;
    Ref<Image> m_ImageMask;
    Ptr<RenderTexture> m_RenderTexture;
    bool m_IsShow = false;
};

} // namespace QEL::UI

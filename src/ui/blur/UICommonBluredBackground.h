#pragma once

#include "base/object/Callback.h"
#include "base/object/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "ui/Fwd.h"

#include <mutex>

namespace engine {
class Image;
class RawImage;
class RenderTexture;
} // namespace engine

namespace QEL::UI {

/// A blurred picture of the world, without any window, under a tinted overlay. A pointer listener on its node or below
/// takes the taps, which reach nothing behind it.
class UICommonBluredBackground final : public Component
{
public:
    /// Callbacks without arguments, which any thread may add and remove; they run on the main thread.
    class Announcement
    {
    public:
        CallbackId Add(Action<> callback);
        void Remove(CallbackId id);
        void Invoke();

    private:
        std::mutex m_Lock;
        CallbackList<> m_Callbacks;
    };

    static void RegisterType();

    /// Raised whenever a backdrop is shown, or hidden: announcements of its own, where an event of a reconnection would
    /// set off everything that listens for one.
    static Announcement& OnShowUIBluredBackground();
    static Announcement& OnHideUIBluredBackground();

    /// With `reblur` a new picture is taken at the end of the frame, and `onShown` runs then, unless the backdrop was
    /// hidden meanwhile; without, the last picture is shown again at once, if there is one.
    void Show(bool reblur = true, Action<> onShown = {});
    void Hide();
    /// Switches the images off and nothing else: the backdrop still counts as shown, and nobody is told.
    void HideBgWithoutCallBack() const { ShowImages(false); }

private:
    void Awake() override;
    void OnDestroy() override;

    Routine Reblur(Action<> onShown);
    void Reveal();
    void RenderBlurredWorld();
    void ShowImages(bool show) const;

    Ref<RawImage> m_ImageBluredBackground;
    Ref<Image> m_ImageMask;
    Ptr<RenderTexture> m_RenderTexture;
    bool m_IsShow = false;
};

} // namespace QEL::UI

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

/// A blurred picture of the world, without any window, under a tinted overlay. A tap on a pointer listener on its node
/// or below closes the top window.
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

    /// Raised whenever a backdrop is shown, or hidden.
    static Announcement& OnShowUIBluredBackground();
    static Announcement& OnHideUIBluredBackground();

    /// With `reblur` the picture is taken at the end of the frame, and shown then unless `Hide` comes first.
    void Show(bool reblur = true, Action<> onShown = {});
    void Hide();
    /// Switches the images off and nothing else: the backdrop still counts as shown, and nobody is told.
    void HideBgWithoutCallBack() const { ShowImages(false); }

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

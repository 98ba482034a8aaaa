/*
 * Takes a picture of the screen when the component is enabled, shrinks and blurs it, and shows it
 * through the image on the node. OnEnable borrows the small texture and starts Capture, which
 * waits for the end of the frame to copy it; OnDisable stops that routine and returns the texture.
 */
#include "ui/blur/UIBlur.h"

#include "engine/host/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/graphics/Image.h"
#include "ui/blur/ScreenBlur.h"
#include "ui/helpers/Nodes.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/window/WndMgr.h"

namespace QEL::UI {

void UIBlur::RegisterType()
{
    Reflect<UIBlur, Component>("UIBlur")
        .Field("DownSample", &UIBlur::m_DownSample)
        .Field("TopShowObjs", &UIBlur::m_TopShowObjs)
        .Requires<Image>()
        .Check([](const UIBlur& blur) -> std::string {
            // OnEnable divides by this value, so zero must not get through.
            return blur.m_DownSample >= 1 && blur.m_DownSample <= 16 ? "" : "DownSample must be from 1 to 16";
        });
}

void UIBlur::Awake()
{
    GetNode()->GetOrAddComponent<EventTriggerListener>()->AddListener(EventTriggerType::Click, this, &WndMgr::Pop);
}

void UIBlur::OnEnable()
{
    constexpr float kMaxWidth = 1280;
    const Vector2 screen = Screen::Size();
    // Screens wider than 1280 count as 1280. With 1920 x 1080 and a DownSample of 4 the width is
    // 1280 / 4 = 320, and the height 320 * 1080 / 1920 = 180 keeps the screen's proportions.
    const float width = std::min(screen.x, kMaxWidth) / m_DownSample;
    const float height = width * screen.y / screen.x;
    m_RenderTexture = RenderTexture::GetTemporary(static_cast<int>(width), static_cast<int>(height));
    StartRoutine(Capture(GetNode()->GetComponent<Image>(), m_RenderTexture));
}

void UIBlur::OnDisable()
{
    // Must come before the release, or a waiting Capture could still draw into a texture that has
    // been given back.
    StopAllRoutines();
    RenderTexture::ReleaseTemporary(std::exchange(m_RenderTexture, nullptr));
}

Routine UIBlur::Capture(Ref<Image> target, Ptr<RenderTexture> texture)
{
    // Both are hidden before the wait, so that the frame is drawn without them and the copy does
    // not contain its own image.
    SetTopObjectsActive(false);
    target->SetEnabled(false);
    co_await EndOfFrame();

    const Ptr<RenderTexture> frame = RenderTexture::GetTemporary(Screen::Width(), Screen::Height());
    Graphics::CopyFrame(frame);
    Graphics::Blit(frame, texture, ScreenBlur::SharedMaterial(), ScreenBlur::kDownSamplePass);
    // The full-size copy is needed only as the source of the shrinking pass, and goes back before
    // the blur, which works on the small texture.
    RenderTexture::ReleaseTemporary(frame);
    ScreenBlur::Apply(texture, ScreenBlur::kWideGaussian, 1);

    // A copy, because the image may share its material with every other.
    const Ptr<Material> material = target->GetMaterial()->Copy();
    material->SetMainTexture(texture);
    target->SetMaterial(material);
    // Switched on only now that the material holds the new picture, so the image never appears
    // without it.
    target->SetEnabled(true);
    SetTopObjectsActive(true);
}

void UIBlur::SetTopObjectsActive(bool active) const
{
    for (const Ref<Node>& node : m_TopShowObjs) {
        UIHelper::SetActiveWithCheck(node, active);
    }
}

} // namespace QEL::UI

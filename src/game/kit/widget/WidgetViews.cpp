/*
 * Carries what the presenters send, such as icons, texts, fills and lock states, to the UI
 * elements of each style. An element that is not bound is skipped, so a setter then does nothing
 * for it. UnifyStyleView adds the click stream, and AlphaFadeTxtView adds a fade in which
 * SetActive and FadeOut set a goal that FadeTick approaches frame by frame. Styles that fit their
 * size to the text set the text first and measure afterwards.
 */
#include "game/kit/widget/WidgetViews.h"

#include "core/frame/FrameUpdateRegistry.h"
#include "core/time/DurationFormat.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/kit/components/UIHpComponent.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndRegistry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Q7::ScriptGame {

namespace {

// Time for a full run between alpha 0 and 1. A fade that starts midway takes its share: fading out
// from 0.5 lasts 0.15 seconds.
constexpr float kFadeInSeconds = 0.5f;
constexpr float kFadeOutSeconds = 0.3f;
constexpr float kLeastTextWidth = 160;

void SetFill(const Ref<QELImage>& image, float fill, bool lerp)
{
    if (!image) {
        return;
    }
    // Gliding needs both the caller's wish and an image with TweenFillAmount on; otherwise the
    // fill jumps at once.
    if (lerp && image->TweenFillAmount) {
        image->SetTargetFillAmount(fill);
    } else {
        image->SetFillAmount(fill);
    }
}

void SetText(const Ref<QELText>& label, const std::string& text)
{
    if (label) {
        label->SetText(text);
    }
}

} // namespace

UnifyStyleView::UnifyStyleView(std::string styleName, std::optional<std::string> clickPath)
    : UnifyWidgetView("Widget/Unify/" + styleName)
{
    // Without a path no click node is made. An empty string is still a path and does make one.
    if (clickPath) {
        m_ClickNode = New<UIClick>(this, *clickPath);
        *m_ClickNode = {this, [this] { m_ClickStream.OnNext(); }};
    }
}

void UnifyStyleView::DeInit()
{
    // The stream is disposed of last, so it is still open while the base class tears down.
    UnifyWidgetView::DeInit();
    m_ClickStream.Dispose();
}

void IconStyleView::SetIcon(const Ptr<Sprite>& sprite)
{
    if (QELImageIcon) {
        QELImageIcon->SetSprite(sprite);
    }
}

void IconStyleView::SetReach(float scale)
{
    // Each missing link makes the following ones null, so a view without a "Reach" node beside its
    // icon ends up changing nothing.
    const Ref<engine::Node> icon = QELImageIcon ? QELImageIcon->GetNode() : nullptr;
    const Ref<engine::Node> bubble = icon ? icon->Parent() : nullptr;
    const Ref<engine::Node> reach = bubble ? bubble->Find("Reach") : nullptr;
    const Ref<engine::RectTransform> area = reach ? reach->GetComponent<engine::RectTransform>() : nullptr;
    const Ref<engine::RectTransform> own = bubble ? bubble->GetComponent<engine::RectTransform>() : nullptr;
    if (area && own) {
        // Computed from the bubble's size and not from the area's former one, so repeated calls do
        // not add up. A 100 by 80 bubble at scale 1.5 gives 150 by 120 each time, and a scale
        // below 1 counts as 1.
        area->SetSizeDelta(own->SizeDelta() * std::max(scale, 1.0f));
    }
}

void IconTxtStyleView::SetTxt(const std::string& text)
{
    SetText(QELTextText, text);
}

void MultipleIconStyleView::SetIcons(const std::vector<Ptr<Sprite>>& sprites)
{
    // The order is fixed: entry 0 is the background and entry 1 the icon. A missing entry leaves
    // the sprite shown before in place, and entries past the second are ignored.
    if (!sprites.empty() && QELImageBG) {
        QELImageBG->SetSprite(sprites[0]);
    }
    if (sprites.size() > 1 && QELImageIcon) {
        QELImageIcon->SetSprite(sprites[1]);
        // Has to follow SetSprite, as the native size is taken from the sprite that is set.
        if (m_NativeIconSize) {
            QELImageIcon->SetNativeSize();
        }
    }
}

void MultipleIconTxtStyleView::SetTxt(const std::string& text)
{
    SetText(QELTextText, text);
}

void WidgetProgressStyle02View::SetFillAmount(float fill, bool lerp)
{
    SetFill(QELImageProgress, fill, lerp);
}

void WidgetProgressStyle04View::SetIcon(const Ptr<Sprite>& /*sprite*/)
{
    // Throws instead of ignoring the call, so a presenter used with this view must not set an
    // icon.
    throw std::logic_error("WidgetProgressStyle04View shows no icon");
}

void WidgetProgressStyle04View::SetFillAmount(float fill, bool lerp)
{
    SetFill(QELImageFill, fill, lerp);
}

void WidgetProgressTxtLockStyle02View::SetFillAmount(float fill, bool lerp)
{
    SetFill(QELImageProgress, fill, lerp);
}

void WidgetProgressTxtLockStyle02View::SetLockState(bool locked)
{
    if (GoLock) {
        GoLock->SetActive(locked);
    }
}

void WidgetProgressTxtLockStyle02View::SetTxt(const std::string& text)
{
    SetText(QELTextLabNum, text);
}

void WidgetProgressTxtStyle03View::SetFillAmount(float fill, bool /*lerp*/)
{
    // The slider takes the value directly, so a request to glide has no effect in this style.
    if (QELSliderProgress) {
        QELSliderProgress->SetValue(fill);
    }
}

void WidgetProgressTxtStyle03View::SetTxt(const std::string& text)
{
    SetText(QELTextTxt, text);
}

void WidgetProgressTxtStyle04View::SetIcon(const Ptr<Sprite>& /*sprite*/)
{
    throw std::logic_error("WidgetProgressTxtStyle04View shows no icon");
}

void WidgetProgressTxtStyle04View::SetFillAmount(float fill, bool lerp)
{
    // Looked up on the first fill and then kept. While the component cannot be found, the fill is
    // dropped and the next call tries again.
    if (!m_Hp && QELImageFill) {
        m_Hp = QELImageFill->GetNode()->GetComponent<UIHpComponent>();
    }
    if (m_Hp) {
        m_Hp->SetFillAmount(fill, lerp);
    }
}

void WidgetProgressTxtStyle04View::SetTxt(const std::string& text)
{
    SetText(QELTextLabNum, text);
}

void AlphaFadeTxtView::OnInit()
{
    // Starting at 0 makes the first SetActive(true) fade in from fully transparent.
    m_CurAlpha = 0;
    m_TargetAlpha = 0;
    ApplyAlpha();
}

void AlphaFadeTxtView::OnDeInit()
{
    // Needed even in the middle of a fade, so that the registry does not go on calling a view that
    // has been taken down.
    FrameUpdateRegistry::I().UnregisterUpdate(this);
    m_Ticking = false;
}

void AlphaFadeTxtView::ApplyAlpha() const
{
    for (const Ref<Graphic>& graphic : FadedGraphics()) {
        if (graphic) {
            // The colour is read and written back so that each graphic keeps its tint; its alpha
            // is replaced by the shared value, whatever it was.
            Color color = graphic->GetColor();
            color.a = m_CurAlpha;
            graphic->SetColor(color);
        }
    }
}

// Showing activates the view at once and lets it fade in. Hiding only begins the fade out, and the
// view stays active until FadeTick finds it fully transparent.
void AlphaFadeTxtView::SetActive(bool active)
{
    if (active) {
        m_TargetAlpha = 1;
        m_Duration = kFadeInSeconds;
        FrameUpdateRegistry::I().RegisterUpdate(this, &AlphaFadeTxtView::FadeTick);
        m_Ticking = true;
        UnifyStyleView::SetActive(true);
        return;
    }
    FadeOut();
    // At alpha 0 there is nothing to fade, so the view goes inactive right away without waiting
    // for a tick.
    if (m_CurAlpha <= 0) {
        UnifyStyleView::SetActive(false);
    }
}

// Sets only the goal and the pace; the tick registered by SetActive(true) does the work. The
// current alpha is kept, so hiding halfway through a fade in turns round from there without a
// jump.
void AlphaFadeTxtView::FadeOut()
{
    m_TargetAlpha = 0;
    m_Duration = kFadeOutSeconds;
}

void AlphaFadeTxtView::FadeTick(float dt)
{
    // Runs on the tick after alpha has reached 0, so the transparent state has been applied by
    // then. The exact comparison works because the last step assigns the target itself. A view
    // shown at full alpha does not get in here, and its tick keeps running.
    if (m_TargetAlpha == 0 && m_CurAlpha == 0) {
        FrameUpdateRegistry::I().UnregisterUpdate(this);
        m_Ticking = false;
        UnifyStyleView::SetActive(false);
        return;
    }
    const float step = dt / m_Duration;
    // The last step lands on the target and does not overshoot: at 0.9 with a step of 0.2 the
    // distance to 1 is only 0.1, so alpha becomes 1 and not 1.1.
    if (std::abs(m_TargetAlpha - m_CurAlpha) <= step) {
        m_CurAlpha = m_TargetAlpha;
    } else {
        m_CurAlpha += m_TargetAlpha > m_CurAlpha ? step : -step;
    }
    ApplyAlpha();
}

void AlphaFadeTxtView::FitWidth(const std::vector<Ref<QELText>>& texts, const Ref<Node>& group)
{
    if (texts.empty() || !texts[0] || !group) {
        return;
    }
    // Only the first text is measured. A preferred width of 90 is raised to 160, while 240 stays
    // 240.
    const float width = std::max(texts[0]->PreferredWidth(), kLeastTextWidth);
    const Ref<RectTransform> groupRect = group->GetComponent<RectTransform>();
    const float height = groupRect ? groupRect->Size().y : 0;
    // Group and label get the same size. The height is the group's own, so the group changes only
    // in width, while the label takes over both. In SetSize, 0 is the width and 1 the height.
    for (const Ref<RectTransform>& rect : {groupRect, texts[0]->GetNode()->GetComponent<RectTransform>()}) {
        if (rect) {
            rect->SetSize(0, width);
            rect->SetSize(1, height);
        }
    }
}

void WidgetTxtStyle02View::SetTxt(const std::string& text)
{
    SetText(QELTextText, text);
    // Has to follow SetText, because the preferred width depends on the text just set.
    FitWidth({QELTextText}, GoGroup);
}

// Only the graphics listed here take part in the fade; one left out keeps its own alpha.
std::vector<Ref<Graphic>> WidgetTxtStyle02View::FadedGraphics() const
{
    return {QELTextText, QELImageBg};
}

void WidgetTxtStyle03View::SetTexts(const std::vector<std::string>& texts)
{
    // at() throws std::out_of_range on a list that is too short. With a single text the first
    // label has already changed when the second line throws.
    SetText(QELTextText, texts.at(0));
    SetText(QELTextText1, texts.at(1));
    FitWidth({QELTextText}, GoGroup);
}

std::vector<Ref<Graphic>> WidgetTxtStyle03View::FadedGraphics() const
{
    return {QELTextText, QELTextText1, QELImageBg, QELImageBg1, QELImageImage};
}

void WidgetTxtStyle04View::SetTxt(const std::string& text)
{
    SetText(QELTextDesc, text);
}

void WidgetTxtStyleDialogView::SetTxt(const std::string& text)
{
    SetText(QELTextText, text);
    if (!QELTextText || !GoGroup) {
        return;
    }
    // The reverse of FitWidth: the label keeps its width and the height follows the text, with no
    // lower limit. The group then takes both values from the label.
    const float height = QELTextText->PreferredHeight();
    const Ref<RectTransform> textRect = QELTextText->GetNode()->GetComponent<RectTransform>();
    const float width = textRect ? textRect->Size().x : 0;
    for (const Ref<RectTransform>& rect : {textRect, GoGroup->GetComponent<RectTransform>()}) {
        if (rect) {
            rect->SetSize(0, width);
            rect->SetSize(1, height);
        }
    }
}

void WidgetProgressIconTxtStyle01View::SetIcon(const Ptr<Sprite>& sprite)
{
    if (QELImageIcon) {
        QELImageIcon->SetSprite(sprite);
    }
}

void WidgetProgressIconTxtStyle01View::SetTxt(const std::string& text)
{
    SetText(QELTextDesc, text);
}

void WidgetProgressIconTxtStyle01View::SetFillAmount(float fill, bool /*lerp*/)
{
    if (QELSliderProgress) {
        QELSliderProgress->SetValue(fill);
    }
}

void WidgetProgressIconTxtStyle01View::SetProgressTxt(std::int64_t leftSeconds)
{
    SetText(QELTextProgressTxt, SCommon::Seconds2HMS(leftSeconds));
}

void WidgetProgressLockStyle02View::SetFillAmount(float fill, bool lerp)
{
    SetFill(QELImageProgress, fill, lerp);
}

void WidgetProgressLockStyle02View::SetLockState(bool locked)
{
    if (GoLock) {
        GoLock->SetActive(locked);
    }
}

void WidgetProgressStyle01View::SetFillAmount(float fill, bool lerp)
{
    SetFill(QELImageProgress, fill, lerp);
}

void WidgetProgressTxtStyle02View::SetFillAmount(float fill, bool lerp)
{
    SetFill(QELImageProgress, fill, lerp);
}

void WidgetProgressTxtStyle02View::SetTxt(const std::string& text)
{
    SetText(QELTextLabNum, text);
}

void RegisterWidgetViews()
{
    // Holds each view class that the bubble styles in WidgetRgsConf use, so the two lists have to
    // be kept in step when a style is added.
    WndRegistry::Register<WidgetArrowEffectStyleView, WidgetIconStyle01View, WidgetIconStyle02View,
                          WidgetIconStyle03View, WidgetIconStyle04View, WidgetIconTxtStyle02View,
                          WidgetIconTxtStyle03View, WidgetIconTxtStyle05View, WidgetMultipleIconStyle01View,
                          WidgetMultipleIconStyle03View, WidgetMultipleIconTxtStyle01View,
                          WidgetMultipleIconTxtStyle02View, WidgetMultipleIconTxtStyle05View, WidgetProgressStyle02View,
                          WidgetProgressStyle04View, WidgetProgressTxtLockStyle02View, WidgetProgressTxtStyle03View,
                          WidgetProgressTxtStyle04View, WidgetTxtStyle02View, WidgetTxtStyle03View,
                          WidgetTxtStyle04View, WidgetTxtStyleDialogView>();
}

} // namespace Q7::ScriptGame

/*
 * Moves two fill images towards one shared target, each at its own rate. SetFillAmount stores the
 * target and enables the component, OnEnable notes the time from which the back bar's delay
 * counts, and Update disables the component once both images have arrived.
 */
#include "game/kit/components/UIHpComponent.h"

#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "ui/widgets/images/QELImage.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame {

void UIHpComponent::RegisterType()
{
    Reflect<UIHpComponent, Component>("UIHpComponent")
        .Field("Fill", &UIHpComponent::Fill)
        .Field("BackFill", &UIHpComponent::BackFill)
        .Field("FillLerpParam", &UIHpComponent::FillLerpParam)
        .Field("BackFillLerpParam", &UIHpComponent::BackFillLerpParam)
        .Field("HpThreshold", &UIHpComponent::HpThreshold)
        .Field("BackDelay", &UIHpComponent::BackDelay);
}

void UIHpComponent::SetFillAmount(float fillAmount, bool lerp)
{
    if (std::abs(fillAmount - m_FillAmount) < 0.001f) {
        return;
    }
    m_FillAmount = fillAmount;
    if (lerp) {
        SetEnabled(true);
        return;
    }
    for (const Ref<QELImage>& image : {Fill, BackFill}) {
        if (image) {
            image->SetFillAmount(fillAmount);
        }
    }
}

void UIHpComponent::OnEnable()
{
    EnableTime = Time::RealTime();
}

bool UIHpComponent::MoveImage(const Ref<QELImage>& image, float param) const
{
    if (!image || image->FillAmount() == m_FillAmount) {
        return false;
    }
    const float gap = m_FillAmount - image->FillAmount();
    // Each frame covers only a share of what is left, so the last bit is closed by a jump.
    if (std::abs(gap) <= HpThreshold) {
        image->SetFillAmount(m_FillAmount);
        return false;
    }
    // With a frame of 0.02 seconds and a parameter of 12 the share is 0.24: from 1.0 towards 0.5
    // the image goes to 0.88. The clamp keeps a long frame from overshooting.
    image->SetFillAmount(image->FillAmount() + gap * std::clamp(Time::DeltaTime() * param, 0.0f, 1.0f));
    return true;
}

void UIHpComponent::Update()
{
    const bool frontMoved = MoveImage(Fill, FillLerpParam);
    // Returning here also keeps the component enabled through the delay, even if the front bar has
    // already arrived.
    if (Time::RealTime() - EnableTime <= BackDelay) {
        return;
    }
    const bool backMoved = MoveImage(BackFill, BackFillLerpParam);
    if (!frontMoved && !backMoved) {
        SetEnabled(false);
    }
}

} // namespace Q7::ScriptGame

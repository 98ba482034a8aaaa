#pragma once

#include "engine/scene/Component.h"
#include "game/Fwd.h"

namespace QEL::UI {
class QELImage;
} // namespace QEL::UI

namespace Q7::ScriptGame {

/// A health bar whose back bar trails the front one: the front glides to the value, the back follows after a delay.
/// It runs each frame only while a bar moves. Main thread only.
class UIHpComponent final : public Component
{
public:
    static void RegisterType();

    /// A change below 0.001 is ignored. Without `lerp` both bars jump.
    void SetFillAmount(float fillAmount, bool lerp = true);
    float Target() const { return m_FillAmount; }

    Ref<QELImage> Fill;
    Ref<QELImage> BackFill;
    float FillLerpParam = 12;
    float BackFillLerpParam = 6;
    float HpThreshold = 0.005f;
    /// Seconds of real time before the back bar moves.
    float BackDelay = 0.5f;

protected:
    void OnEnable() override;

private:
    void Update() override;
    /// Whether the image moved.
    bool MoveImage(const Ref<QELImage>& image, float param) const;

    // Full, as the bars' images start: from 0, a bar that nobody has set yet would drain by itself.
    float m_FillAmount = 1;
    double EnableTime = 0;
};

} // namespace Q7::ScriptGame

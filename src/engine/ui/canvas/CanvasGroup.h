#pragma once

#include "engine/ui/events/IRaycastFilter.h"
#include "engine/ui/rect/UiComponent.h"

namespace engine {

/// Fades, locks or lets pointers through everything on and below its node.
class CanvasGroup final : public UiComponent, public IRaycastFilter
{
public:
    static void RegisterType();

    /// False when an enabled group on the node or above is not interactable.
    static bool AllowsInteraction(const Node& node);
    /// The product of the alphas of the enabled groups on the node and above.
    static float CombinedAlpha(const Node& node);

    /// Multiplies the alpha of the graphics and groups below.
    float Alpha() const { return m_Alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float alpha);

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable);

    bool AllowsHit(Vector2 screenPoint, const Camera* camera) const override;

    bool BlocksRaycasts = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Announce();

    float m_Alpha = 1;
    bool m_Interactable = true;
};

} // namespace engine

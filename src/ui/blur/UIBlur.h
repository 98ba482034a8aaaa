#pragma once

#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "ui/Fwd.h"

#include <vector>

namespace engine {
class Image;
class RenderTexture;
} // namespace engine

namespace QEL::UI {

/// Shows, in the image on its node, a blurred copy of the frame in which it was enabled. A tap closes the top window.
class UIBlur final : public Component
{
public:
    static void RegisterType();

    /// Empty while it is disabled.
    const Ptr<RenderTexture>& BlurredTexture() const { return m_RenderTexture; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Routine Capture(Ref<Image> target, Ptr<RenderTexture> texture);
    void SetTopObjectsActive(bool active) const;

    /// How many times narrower than the screen the copy is.
    float m_DownSample = 4;
    /// What must not be in the copy.
    std::vector<Ref<Node>> m_TopShowObjs;
    Ptr<RenderTexture> m_RenderTexture;
};

} // namespace QEL::UI

#pragma once

#include "core/quality/GameQuality.h"
#include "engine/scene/Component.h"

#include <optional>

namespace QEL {

/// Lets a scene's controls choose the quality level, which is applied and saved.
class QualitySetting : public Component
{
public:
    RenderQuality Quality() const { return m_Quality.value_or(RenderQuality::HighQuality); }

    void SetQuality(RenderQuality quality)
    {
        if (m_Quality != quality) {
            m_Quality = quality;
            GameQuality::SetQuality(quality, true);
        }
    }

protected:
    void Awake() override { SetQuality(GameQuality::Quality()); }

private:
    std::optional<RenderQuality> m_Quality;
};

} // namespace QEL

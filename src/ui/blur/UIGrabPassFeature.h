#pragma once

#include "base/text/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "ui/Fwd.h"

#include <string>

namespace engine {
class Camera;
} // namespace engine

namespace QEL::UI {

/// On request, copies the picture before or after one camera draws into "_UIGrabPassCacheRT", which every shader can
/// sample until the end of that frame.
class UIGrabPassFeature final : public Component
{
public:
    enum class RenderPassEvent
    {
        BeforeRendering,
        AfterRendering,
    };

    static void RegisterType();
    /// The one that woke last.
    static Ref<UIGrabPassFeature> Instance();

    /// Switches the copy on until the next frame.
    Task<> SetGrabPass();

    std::string uiCameraName;
    RenderPassEvent renderPassEvent = RenderPassEvent::BeforeRendering;

private:
    void Awake() override;
    void OnCamera(const Camera& camera, RenderPassEvent event) const;

    bool m_IsGrabbing = false;
};

ENUM_NAMES(UIGrabPassFeature::RenderPassEvent, BeforeRendering, AfterRendering)

} // namespace QEL::UI

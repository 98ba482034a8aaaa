#pragma once

#include "base/math/Rect.h"
#include "engine/scene/Component.h"
#include "ui/safearea/SimDeviceInfo.h"

namespace engine {
class RectTransform;
} // namespace engine

namespace QEL {

/// Keeps its node, whose parent covers the screen, clear of notches and rounded corners by setting its anchors.
/// Main thread only.
class UISafeArea : public Component
{
public:
    static void RegisterType();

    /// A phone whose safe area stands in for that of the screen.
    static inline SimDevice Sim = SimDevice::None;
    static inline int SimNotchSize = 0;
    /// In pixels; read whenever one of these components starts.
    static inline int StatusBarHeight = 0;

    /// In pixels.
    static Rect GetSafeArea();
    static bool IsAndroid8();

    /// Applies the safe area if it has changed. It runs by itself in every frame.
    void Refresh();

    /// Whether the node follows the safe area on that axis.
    bool ConformX = true;
    bool ConformY = true;
    /// Whether the larger inset of that axis holds on both sides.
    bool MirrorX = true;
    bool MirrorY = true;

protected:
    void Start() override;
    /// Returns the area that the node now covers.
    virtual Rect ApplySafeArea(Rect area);

private:
    void Update() override { Refresh(); }

    Ref<RectTransform> Panel;
    Rect LastSafeArea;
};

} // namespace QEL

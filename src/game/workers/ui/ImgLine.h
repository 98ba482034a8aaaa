#pragma once

#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"

namespace engine {
class RectTransform;
} // namespace engine

namespace Q7::ScriptGame {

/// Stretches and turns a line image so that it joins two points. Main thread only.
class ImgLine final : public Component
{
public:
    static void RegisterType();

    /// Both are world positions.
    void Draw(Vector3 from, Vector3 to);
    void Clear();
    /// Draws from `From` to `To`.
    void Test();
    /// The sign of ((fwd x targetDir) . up): 1, -1 or 0.
    static float AngleDir(Vector3 fwd, Vector3 targetDir, Vector3 up);

    Ref<Node> From;
    Ref<Node> To;
    /// The last line's direction in degrees, counter-clockwise from the right.
    float Angle = 0;
    /// 1 when the last line went down, -1 when it went up, 0 when level.
    float Dir = 0;
    Ref<engine::RectTransform> Img_line;
};

} // namespace Q7::ScriptGame

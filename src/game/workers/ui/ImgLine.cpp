/*
 * Lays a line image between two world points by setting its width, position and rotation. Draw
 * measures in the space of the component's own node and keeps the result in Angle and Dir; Clear
 * hides the image, and the next Draw shows it again.
 */
#include "game/workers/ui/ImgLine.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"

#include <cmath>
#include <limits>

namespace Q7::ScriptGame {

void ImgLine::RegisterType()
{
    Reflect<ImgLine, Component>("ImgLine")
        .Field("From", &ImgLine::From)
        .Field("To", &ImgLine::To)
        .Field("Angle", &ImgLine::Angle)
        .Field("Dir", &ImgLine::Dir)
        .Field("Img_line", &ImgLine::Img_line);
}

float ImgLine::AngleDir(Vector3 fwd, Vector3 targetDir, Vector3 up)
{
    const float dir = Vector3::Dot(Vector3::Cross(fwd, targetDir), up);
    if (dir > 0) {
        return 1;
    }
    return dir < 0 ? -1.0F : 0.0F;
}

void ImgLine::Draw(Vector3 from, Vector3 to)
{
    const Ref<Node> node = GetNode();
    // Reset before the points are converted, since a rotation of this node would turn the measured
    // direction.
    node->SetLocalRotation(Quaternion::Identity);
    const Vector3 a = node->InverseTransformPoint(from);
    const Vector3 b = node->InverseTransformPoint(to);
    const Vector3 d = b - a;
    const float length = d.Magnitude();
    // Halves go to the even neighbour.
    const float width = std::nearbyint(length);
    // Points that coincide give a zero vector instead of a division by zero.
    const Vector3 unit = length > 1e-5F ? d / length : Vector3::Zero;
    // acos yields only 0 to 180 degrees, so it cannot tell up from down. Dir settles that: a line
    // straight down has Dir 1 and becomes 360 - 90 = 270, while one straight up has Dir -1 and
    // stays at 90.
    Angle = std::acos(Vector3::Dot(unit, Vector3(1, 0, 0))) * 57.29578F;
    Dir = AngleDir(d, Vector3(1, 0, 0), Vector3(0, 0, 1));
    if (std::abs(Dir - 1) < std::numeric_limits<float>::denorm_min()) {
        Angle = 360 - Angle;
    }
    if (!Img_line) {
        return;
    }
    // Only the width follows the length; the image keeps its thickness.
    Img_line->SetSizeDelta(Vector2(width, Img_line->SizeDelta().y));
    const Ref<Node> line = Img_line->GetNode();
    line->SetPosition(from);
    line->SetLocalRotation(Quaternion::Euler(Vector3(0, 0, Angle)));
    line->SetActive(true);
}

void ImgLine::Clear()
{
    if (Img_line) {
        Img_line->GetNode()->SetActive(false);
    }
}

void ImgLine::Test()
{
    if (From && To) {
        Draw(From->Position(), To->Position());
    }
}

} // namespace Q7::ScriptGame

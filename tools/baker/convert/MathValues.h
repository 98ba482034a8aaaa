#pragma once

#include "baker/source/Source.h"
#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "base/math/Gradient.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/math/Vector4.h"

#include <vector>

// The short ways of writing maths values. Null gives the fallback, as do the axes that a list leaves out.

namespace baker {

float ReadFloat(const Source& value, float fallback);
Vector2 ReadVector2(const Source& value, Vector2 fallback = {});
Vector3 ReadVector3(const Source& value, Vector3 fallback = {});
Vector4 ReadVector4(const Source& value, Vector4 fallback = {});
/// Euler degrees; one number turns about `axis`.
Quaternion ReadRotation(const Source& value, Vector3 axis = Vector3::Up);
Color ReadColor(const Source& value, Color fallback = Color::White);
/// Whether the value is written as one colour, rather than as a list of them.
bool IsOneColor(const Source& value);
std::vector<Keyframe> ReadKeyframes(const Source& value);
std::vector<GradientKey> ReadGradientKeys(const Source& value);

/// Distances from the four edges of a rectangle.
struct Edges
{
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

/// One number, [horizontal, vertical] or [left, top, right, bottom].
Edges ReadEdges(const Source& value);

} // namespace baker

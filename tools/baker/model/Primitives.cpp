/*
 * Builds unit solids from stacks of level rings, listed from the bottom up. Skin joins each ring
 * to the next with four-cornered walls, and Solid also closes both ends. The rings of a stack need
 * equally many corners in the same order, since walls join corners of equal index. A ring may
 * shrink to a line or a point; MeshBuilder drops the faces that this leaves without area.
 */
#include "baker/model/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace baker {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// A level outline, clockwise when seen from above.
using Ring = std::vector<Vector3>;

// The corner order is fixed, so two rectangles match up in Skin. A width or depth of 0 makes
// corners coincide but keeps all four.
Ring Rectangle(float width, float depth, float y, float z = 0)
{
    const float x = width / 2;
    return {{-x, y, z - depth / 2}, {-x, y, z + depth / 2}, {x, y, z + depth / 2}, {x, y, z - depth / 2}};
}

Ring Circle(float radius, float y, int sides)
{
    Ring ring;
    for (int i = 0; i < sides; ++i) {
        // The half step puts flat sides, not corners, across the axes when there are four: the
        // first angle is then 45 degrees.
        const float angle = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        ring.emplace_back(radius * std::sin(angle), y, radius * std::cos(angle));
    }
    return ring;
}

/// The walls between each ring and the next.
std::vector<Face> Skin(const std::vector<Ring>& rings)
{
    std::vector<Face> faces;
    for (std::size_t level = 0; level + 1 < rings.size(); ++level) {
        const Ring& below = rings[level];
        const Ring& above = rings[level + 1];
        for (std::size_t i = 0; i < below.size(); ++i) {
            // The last corner joins up with the first.
            const std::size_t next = (i + 1) % below.size();
            faces.push_back({below[i], below[next], above[next], above[i]});
        }
    }
    return faces;
}

std::vector<Face> Solid(const std::vector<Ring>& rings)
{
    std::vector<Face> faces = Skin(rings);
    // The bottom is seen from below, so its corners run the other way.
    faces.emplace_back(rings.front().rbegin(), rings.front().rend());
    faces.push_back(rings.back());
    return faces;
}

std::vector<Face> OnSquare(const Ring& top)
{
    return Solid({Rectangle(1, 1, 0), top});
}

std::vector<Face> OnCircle(float top, int sides)
{
    return Solid({Circle(0.5f, 0, sides), Circle(top / 2, 1, sides)});
}

/// The part of a ball above a latitude, stretched to the unit height.
std::vector<Face> Ball(float lowestLatitude, int bands, int sides)
{
    // Heights are rescaled to run from 0 to 1. From -90 degrees, the equator gets (0 + 1) / 2 =
    // 0.5; from 0 degrees, the height is the plain sine.
    const float bottom = std::sin(lowestLatitude);
    std::vector<Ring> rings;
    for (int i = 0; i <= bands; ++i) {
        const float latitude = std::lerp(lowestLatitude, kPi / 2, static_cast<float>(i) / static_cast<float>(bands));
        // At the pole the rounded cosine can fall just below zero, which would turn the ring
        // inside out.
        const float radius = std::max(std::cos(latitude), 0.0f) / 2;
        rings.push_back(Circle(radius, (std::sin(latitude) - bottom) / (1 - bottom), sides));
    }
    return Solid(rings);
}

/// Its tube is as wide as it is high.
std::vector<Face> Torus(const PrimitiveSettings& settings)
{
    constexpr int kTubeSides = 6;
    // The caller scales by Size later, so the tube is measured as a share of the width: for a size
    // of 2 by 0.5 it is 0.125, which becomes 0.25, half the height. At 0.25 the hole closes, hence
    // the cap; the floor avoids division by zero.
    const float tube = std::min(settings.Size.y / std::max(settings.Size.x, 1e-5f) / 2, 0.25f);
    std::vector<Ring> rings;
    // The last ring repeats the first, which closes the tube without end faces.
    for (int i = 0; i <= kTubeSides; ++i) {
        const float angle = 2 * kPi * static_cast<float>(i) / kTubeSides;
        rings.push_back(Circle(0.5f - tube + tube * std::sin(angle), (1 - std::cos(angle)) / 2, settings.Sides));
    }
    return Skin(rings);
}

using Settings = const PrimitiveSettings&;

// The names double as keys in a shape. Round solids get bands to suit their sides: with 10 sides,
// a sphere has 5 and a dome 3.
constexpr std::array kPrimitives = {
    Primitive{"box", [](Settings s) { return OnSquare(Rectangle(s.Top, s.Top, 1)); }},
    Primitive{"pyramid", [](Settings) { return OnSquare(Rectangle(0, 0, 1)); }},
    Primitive{"roof", [](Settings) { return OnSquare(Rectangle(0, 1, 1)); }},
    Primitive{"wedge", [](Settings) { return OnSquare(Rectangle(1, 0, 1, 0.5f)); }},
    Primitive{"cylinder", [](Settings s) { return OnCircle(s.Top, s.Sides); }},
    Primitive{"cone", [](Settings s) { return OnCircle(0, s.Sides); }},
    Primitive{"sphere", [](Settings s) { return Ball(-kPi / 2, std::max(s.Sides / 2, 2), s.Sides); }},
    Primitive{"dome", [](Settings s) { return Ball(0, std::max((s.Sides + 2) / 4, 2), s.Sides); }},
    Primitive{"torus", Torus},
    Primitive{"plane", [](Settings) { return std::vector<Face>{Rectangle(1, 1, 0)}; }},
};

} // namespace

std::span<const Primitive> AllPrimitives()
{
    return kPrimitives;
}

} // namespace baker

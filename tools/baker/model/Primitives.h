#pragma once

#include "baker/model/MeshBuilder.h"

#include <span>
#include <string_view>

namespace baker {

struct PrimitiveSettings
{
    Vector3 Size;
    int Sides = 10;
    float Top = 1; ///< The top's share of the base.
};

/// A basic solid. Its faces fill the unit box that stands on the origin; the caller scales them to size.
struct Primitive
{
    std::string_view Name;
    std::vector<Face> (*Build)(const PrimitiveSettings& settings);
};

std::span<const Primitive> AllPrimitives();

} // namespace baker

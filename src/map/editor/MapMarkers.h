#pragma once

#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <cstdint>
#include <string>

namespace QEL::Map {

/// The highest quality at which a map object still shows; set in its template.
class ObjectLoadingControl final : public Component
{
public:
    int16_t maxVisibleQuality = 32767;
};

/// A tag text that a template gives one of its objects.
class ObjectTag final : public Component
{
public:
    std::string objectTag;
};

/// Marks a template's object that tools outline.
class PrefabOutline final : public Component
{};

/// Marks a point of a template that stands for a place on the screen.
class ScreenPoint final : public Component
{};

/// Registers the markers by name.
void RegisterMapMarkers();

} // namespace QEL::Map

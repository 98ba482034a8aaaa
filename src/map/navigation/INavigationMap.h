#pragma once

#include "base/object/Ref.h"
#include "map/Fwd.h"

#include <functional>
#include <memory>

namespace QEL::Map {

/// What navigation and the obstacle managers read of a loaded map. The map object implements it and makes its map
/// the current one when it becomes current, so that the navigation need not know the map engine.
class INavigationMap
{
public:
    virtual ~INavigationMap() = default;

    /// World units.
    virtual float mapWidth() const = 0;
    virtual float mapHeight() const = 0;
    /// A map opened in the map editor.
    virtual bool IsEditorMap() const = 0;
    /// The map's root scene node; none while it has no view.
    virtual Ref<Node> root() const = 0;

    /// The current map, or none. Any thread may ask.
    static std::shared_ptr<INavigationMap> current();
    /// Where `current` asks; the map engine installs it.
    static void SetCurrentSource(std::function<std::shared_ptr<INavigationMap>()> source);
};

} // namespace QEL::Map

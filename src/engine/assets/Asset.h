#pragma once

#include "base/object/Object.h"
#include "engine/Fwd.h"

#include <string>

namespace engine {

/// Something that a bundle holds under a path. It is loaded once and shared: a `Ptr` field to it is written as that
/// path in content, and a clone of the field's holder points to the same asset.
///
/// A data asset is any class that derives from this one and is registered with `Reflect<T, Asset>`.
class Asset : public Object
{
public:
    /// The file name of its path, without the extension.
    std::string Name;

    /// Called once its fields have been read. Throwing refuses the asset, so check here what a damaged file could
    /// have made unsafe, such as indices and sizes. The baker makes assets too: leave the GPU alone until first use.
    virtual void OnLoaded() {}

    /// Destroys it, as its bundle does when it is unloaded with all that it has loaded.
    virtual void Discard() { MarkDestroyed(); }
};

} // namespace engine

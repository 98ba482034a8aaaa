/*
 * Picks the path of one kind out of a DisplayPath and describes both types to the engine's
 * reflection; a new kind needs a line in each.
 */
#include "core/resource/DisplayKeyMap.h"

#include "engine/reflect/Reflect.h"

namespace QEL {

// The result points into this object. A kind without an asset gives an empty string, not null; a
// value such as 3 matches no case and gives null.
const std::string* DisplayPath::Find(DisplayKeyType type) const
{
    switch (type) {
    case DisplayKeyType::Icon:
        return &Icon;
    case DisplayKeyType::Prefab:
        return &Prefab;
    case DisplayKeyType::Image:
        return &Image;
    case DisplayKeyType::Profile:
        return &Profile;
    case DisplayKeyType::Spine:
        return &Spine;
    case DisplayKeyType::Other:
        return &Other;
    }
    return nullptr;
}

void DisplayKeyMap::RegisterType()
{
    Reflect<DisplayPath>("DisplayPath")
        .Field("Icon", &DisplayPath::Icon)
        .Field("Prefab", &DisplayPath::Prefab)
        .Field("Image", &DisplayPath::Image)
        .Field("Profile", &DisplayPath::Profile)
        .Field("Spine", &DisplayPath::Spine)
        .Field("Other", &DisplayPath::Other);
    Reflect<DisplayKeyMap, Asset>("DisplayKeyMap").Field("Paths", &DisplayKeyMap::Paths);
}

} // namespace QEL

#pragma once

#include "base/text/EnumNames.h"
#include "core/collections/SerializableDictionary.h"
#include "core/singleton/QELProjectSetting.h"

#include <string>

namespace QEL {

enum class DisplayKeyType
{
    Icon = 0,
    Prefab = 4,
    Image = 5,
    Profile = 6,
    Spine = 7,
    Other = 8,
};
ENUM_NAMES(DisplayKeyType, Icon, Prefab, Image, Profile, Spine, Other)

/// The assets that stand for one thing, by kind.
struct DisplayPath
{
    std::string Icon;
    std::string Prefab;
    std::string Image;
    std::string Profile;
    std::string Spine;
    std::string Other;

    /// Null for a value that is no kind.
    const std::string* Find(DisplayKeyType type) const;
};

/// From the display keys in config tables to asset paths. The baker gathers it from all features. The asset stores
/// the table as a map, which the engine reads and writes as it stands.
class DisplayKeyMap : public QELProjectSetting
{
public:
    SerializableSortedDictionary<int, DisplayPath> Paths;

    static void RegisterType();
};

} // namespace QEL

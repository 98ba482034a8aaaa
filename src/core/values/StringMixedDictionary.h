#pragma once

#include "base/object/Ptr.h"
#include "core/collections/TLists.h"
#include "core/values/MixedValueMap.h"
#include "engine/assets/Asset.h"

namespace QEL {

/// Named values of mixed types in the form in which an asset stores them: one pair of lists per type.
struct StringMixedDictionary
{
    TLists<std::string, int> IntValues;
    TLists<std::string, float> FloatValues;
    TLists<std::string, double> DoubleValues;
    TLists<std::string, uint8_t> BoolValues; ///< 0 or 1.
    TLists<std::string, std::string> StringValues;
    TLists<std::string, Vector2> Vec2Values;
    TLists<std::string, Vector3> Vec3Values;
    TLists<std::string, Color> ColorValues;
    TLists<std::string, Ptr<Asset>> ObjectValues;

    static void RegisterType();

    /// Of two values with one name, that of the later list holds.
    MixedValueMap ToMap() const;
};

} // namespace QEL

/*
 * Searches property lists from front to back, to keep an object from being added twice and to find
 * a value by its name hash.
 */
#include "map/utils/PropertyData.h"

#include "core/log/D.h"

#include <algorithm>

namespace QEL::Map {

PropertyDatas::PropertyDatas(const std::vector<Ptr<PropertyBase>>& properties)
{
    for (const Ptr<PropertyBase>& prop : properties) {
        AddProperty(prop);
    }
}

void PropertyDatas::AddProperty(const Ptr<PropertyBase>& prop)
{
    // Two distinct property objects with the same name both stay.
    if (std::find(mProperties.begin(), mProperties.end(), prop) == mProperties.end()) {
        mProperties.push_back(prop);
    }
}

Ptr<PropertyBase> RuntimePropertyManager::FindProperty(int32_t nameHash) const
{
    if (mHasHashCollision) {
        D::Error("Has hash collision, find property from name hash may fail!");
    }
    const auto found = std::find_if(mProperties.begin(), mProperties.end(), [nameHash](const Ptr<PropertyBase>& prop) {
        // Null entries are passed over, since the list is not checked for them on construction.
        return prop && prop->mNameHash == nameHash;
    });
    return found == mProperties.end() ? nullptr : *found;
}

int32_t RuntimePropertyManager::GetInt(int32_t nameHash) const
{
    const Ptr<PropertyBase> found = FindProperty(nameHash);
    // The type is checked first because the cast below fits only a property that holds an int32_t.
    if (!found || found->type() != PropertyType::Int) {
        return 0;
    }
    return found.As<PropertyData<int32_t>>()->value();
}

} // namespace QEL::Map

#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/math/Vector4.h"
#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "map/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::Map {

/// The kinds of named values in map data. The numbers are those of the data file.
enum class PropertyType : int32_t
{
    Float = 0,
    Int = 1,
    Bool = 2,
    String = 3,
    Vector2 = 4,
    Vector3 = 5,
    Vector4 = 6,
    Color = 7,
    IntArray = 8,
};

/// A named value of map data. Built while map data is read and only read afterwards.
class PropertyBase : public Object
{
public:
    PropertyBase(std::string name, int32_t nameHash) : mName(std::move(name)), mNameHash(nameHash) {}

    virtual PropertyType type() const = 0;
    int32_t nameHash() const { return mNameHash; }
    const std::string& name() const { return mName; }

    std::string mName;
    int32_t mNameHash = 0;
};

/// A property holding a value of one type.
template <class T>
class PropertyData final : public PropertyBase
{
public:
    PropertyData(std::string name, int32_t nameHash, PropertyType type, T value)
        : PropertyBase(std::move(name), nameHash), mType(type), mValue(std::move(value))
    {}

    PropertyType type() const override { return mType; }
    const T& value() const { return mValue; }

    PropertyType mType;
    T mValue;
};

/// A plain list of properties, in the order they were added, holding no property object twice.
class PropertyDatas final : public Object
{
public:
    explicit PropertyDatas(const std::vector<Ptr<PropertyBase>>& properties = {});

    void AddProperty(const Ptr<PropertyBase>& prop);
    const std::vector<Ptr<PropertyBase>>& properties() const { return mProperties; }

    std::vector<Ptr<PropertyBase>> mProperties;
};

/// The properties of a map object as game code queries them, by name hash. Duplicates are kept in file order.
class RuntimePropertyManager final : public Object
{
public:
    RuntimePropertyManager(std::vector<Ptr<PropertyBase>> properties, bool hasHashCollision)
        : mProperties(std::move(properties)), mHasHashCollision(hasHashCollision)
    {}

    /// The first property with that hash, or none. With a known collision every call logs that it may pick wrong.
    Ptr<PropertyBase> FindProperty(int32_t nameHash) const;
    /// The value of an `Int` property; 0 when it is missing or of another type.
    int32_t GetInt(int32_t nameHash) const;

    std::vector<Ptr<PropertyBase>> mProperties;
    bool mHasHashCollision = false;
};

} // namespace QEL::Map

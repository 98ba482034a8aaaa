#pragma once

#include "engine/reflect/Data.h"
#include "engine/reflect/TypeInfo.h"

#include <string>

namespace engine {

/// Sets fields from `Data` in its stored form, and throws `DataError` where the two do not fit:
///
///   record            map of field names; a field that is absent keeps its value, an unknown one is passed over
///   list              list, or bytes when its elements are plain
///   map               list of [key, value]
///   optional          null, or the value
///   owned object      [type name, fields]
///   asset             its path
///   node, component   whatever `FindInner` understands, or the path of a template for its root
///
/// On its own it leaves references empty; a subclass says where they lead.
class DataReader
{
public:
    virtual ~DataReader() = default;

    void ReadFields(Object& object, const Data& fields);
    void ReadFields(const TypeInfo& type, void* instance, const Data& fields);
    void ReadValue(const ValueType& type, void* value, const Data& data);

protected:
    /// The object for a field of class `wanted` that names an asset.
    virtual Object* FindAsset(const std::string& path, const std::type_info& wanted);
    virtual Object* FindInner(const Data& reference);
    /// An owned object has been read.
    virtual void Finish(Object& object);

private:
    void ReadList(const ValueType& type, void* list, const Data& data);
    void ReadMap(const ValueType& type, void* map, const Data& data);
    void ReadPointer(const ValueType& type, void* pointer, const Data& data);
    Ptr<Object> ReadOwned(const ValueType& type, const Data& data);
};

/// Makes an object that stored data names. It must be a `wanted`, and neither abstract nor a node or component.
Ptr<Object> CreateStoredObject(const std::string& typeName, const std::type_info& wanted);

} // namespace engine

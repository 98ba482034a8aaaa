#pragma once

#include "baker/source/Source.h"
#include "engine/reflect/Data.h"
#include "engine/reflect/TypeInfo.h"

#include <functional>

namespace baker {

/// Checks YAML against the field tables and gives it the stored form that `DataReader` reads. Throws `BakeError`.
class ValueConverter
{
public:
    /// Gives the stored form of a reference to a node or component of class `wanted`.
    using NodeFinder = std::function<Data(const Source& path, const std::type_info& wanted)>;

    explicit ValueConverter(BakeContext& context, NodeFinder findNode = {});

    Data Convert(const ValueType& type, const Source& value);
    Data ConvertFields(const TypeInfo& type, const Source& value);

private:
    void SetField(Data& fields, const FieldInfo& field, const Source& value);
    void SetUnnamedFields(Data& fields, const TypeInfo& type, const Source& value);
    Data ConvertList(const ValueType& type, const Source& value);
    Data ConvertMap(const ValueType& type, const Source& value);
    Data ConvertPointer(const ValueType& type, const Source& value);
    Data ConvertNodeReference(const std::type_info& wanted, const Source& path);
    Data ConvertOwned(const std::type_info& wanted, const Source& value);

    BakeContext& m_Context;
    NodeFinder m_FindNode;
};

/// The registered class of that name, which must be a `wanted` and not abstract.
const TypeInfo& ConcreteType(const std::string& name, const std::type_info& wanted, const Source& user);

} // namespace baker

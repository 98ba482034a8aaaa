#pragma once

#include "engine/reflect/TypeInfo.h"

#include <unordered_map>

namespace engine {

/// One deep copy in progress. It remembers which copy stands for which original, so that references between the
/// originals become references between the copies, while references to anything else stay as they are.
class Cloner
{
public:
    /// Announces a copy that the caller made itself.
    void Pair(const Object& original, Object& copy);
    /// Copies the registered fields between two objects of one class.
    void CopyFields(const Object& original, Object& copy);
    /// A new object with the original's fields. Throws `DataError` when its class cannot be made by the registry.
    Ptr<Object> CopyObject(const Object& original);

private:
    void CopyRecord(const TypeInfo& type, const void* from, void* to);
    void CopyValue(const ValueType& type, const void* from, void* to);
    void CopyElements(const ValueType& type, const void* from, void* to);
    void CopyPointer(const ValueType& type, const void* from, void* to);

    std::unordered_map<const Object*, Object*> m_Copies;
};

} // namespace engine

#pragma once

#include "configgen/Schema.h"

#include <string>

namespace configgen {

/// What a type of the schema is in C++.
struct CppType
{
    std::string Name;
    std::string Header; ///< Of ours; empty if a standard one serves.
    bool IsNumber = false;
};

/// Throws for an unknown type.
CppType CppTypeOf(const Schema& schema, const std::string& type);

/// The enumerator of `Cfg::ConstantKind`. Throws for a type that no constant can have.
std::string ConstantKindOf(const std::string& type);

std::string HeaderOfGroup(const std::string& group);
/// The `ConfigComData` of a table; one with indexes derives its container from that.
std::string ContainerOf(const Schema& schema, const Class& table);
std::string LowerFirst(std::string name);

} // namespace configgen

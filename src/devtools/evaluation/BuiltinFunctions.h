#pragma once

#include "devtools/reflection/Type.h"

#include <functional>
#include <string>
#include <vector>

namespace Xpron {

/// The names and help texts of the built-in functions, in declaration order, for the methods of that name on
/// EvaluatorTypes::BuiltinFunctions().
struct BuiltinAttribute
{
    std::string Name;
    std::string MethodName;
    std::string Help;
};

class BuiltinFunctions
{
public:
    static const std::vector<BuiltinAttribute>& Attributes();
    /// Registers the functions as non-public static methods of the type.
    static void AddTo(Type& type, const Type* result);
    /// "Xpron.Core 1.0.8", a line break, the notice, a blank and the package name.
    static std::string VersionText();
};

/// Turns a value into text for `dump`; one function for the whole process.
class ObjDumper
{
public:
    using DumpFunction = std::function<std::string(const Value&)>;

    static std::string DefaultDump(const Value& value);
    static std::string Dump(const Value& value);
    static void SetDumper(DumpFunction dumper);

private:
    static DumpFunction& Dumper();
};

} // namespace Xpron

#include "devtools/evaluation/BuiltinFunctions.h"

#include "base/text/Format.h"
#include "devtools/evaluation/Context.h"
#include "devtools/evaluation/Symbols.h"
#include "devtools/reflection/CoreTypes.h"
#include "devtools/reflection/ExpressionError.h"

#include <mutex>

namespace Xpron {

namespace {

constexpr const char* kPackage = "Xpron.Core";
constexpr const char* kVersion = "1.0.8";
constexpr const char* kNotice = "An expression evaluator for the developer console.";

Context& MainContext()
{
    Context* main = Context::Main();
    if (!main) {
        throw ExpressionError(ErrorKind::NullReference, "Null reference: there is no main context");
    }
    return *main;
}

std::string Help()
{
    std::string text = BuiltinFunctions::VersionText() + "\n";
    const auto& attributes = BuiltinFunctions::Attributes();
    for (size_t index = 0; index < attributes.size(); ++index) {
        text += (index > 0 ? "\n" : "") +
                base::Format("  {0,-10}\t{1,-10}", attributes[index].Name, attributes[index].Help);
    }
    return text;
}

std::string Usings()
{
    std::string text = "Using Namespaces:\n";
    bool first = true;
    for (const std::string& name : MainContext().UsingNamespaces()) {
        text += (first ? "" : "\n") + name;
        first = false;
    }
    return text;
}

std::string Vars()
{
    std::string text = "Local Variables:\n";
    bool first = true;
    for (const base::Ptr<VariableSymbol>& variable : MainContext().Variables()) {
        text += (first ? "" : "\n") + variable->Name + " -> " + variable->Value.ToString();
        first = false;
    }
    return text;
}

std::string Assemblies()
{
    std::string text = "Referenced Assemblies:\n";
    bool first = true;
    for (const Library* library : MainContext().ImportedAssemblies()) {
        text += (first ? "" : "\n") + library->FullName();
        first = false;
    }
    return text;
}

Invoker Returning(std::string (*function)())
{
    return [function](const Value&, std::vector<Value>&) { return EvaluatorTypes::Box(function()); };
}

} // namespace

const std::vector<BuiltinAttribute>& BuiltinFunctions::Attributes()
{
    static const std::vector<BuiltinAttribute> attributes{
        {"help", "Help", "Display the help messages."},
        {"dump", "Objdump",
         "Dump the given object with the dumper registered by Context.RegisterDumper or Object.ToString by default."},
        {"usings", "Usings", "List all using namespaces."},
        {"vars", "Vars", "List all declared local variables in current context."},
        {"assemblies", "Assemblies", "List all referenced assemblies."},
        {"version", "Version", "Display version information."},
    };
    return attributes;
}

void BuiltinFunctions::AddTo(Type& type, const Type* result)
{
    constexpr bool kStatic = true;
    type.AddMethod("Help", {}, result, Returning(&Help), kStatic, Access::Private);
    type.AddMethod(
        "Objdump", {Parameter{.Name = "obj", .ParameterType = CoreTypes::Object()}}, result,
        [](const Value&, std::vector<Value>& arguments) {
            return EvaluatorTypes::Box(ObjDumper::Dump(arguments.at(0)));
        },
        kStatic, Access::Private);
    type.AddMethod("Usings", {}, result, Returning(&Usings), kStatic, Access::Private);
    type.AddMethod("Vars", {}, result, Returning(&Vars), kStatic, Access::Private);
    type.AddMethod("Assemblies", {}, result, Returning(&Assemblies), kStatic, Access::Private);
    type.AddMethod("Version", {}, result, Returning(&VersionText), kStatic, Access::Private);
}

std::string BuiltinFunctions::VersionText()
{
    return std::string(kPackage) + " " + kVersion + "\n" + kNotice + " " + kPackage;
}

namespace {

std::mutex& DumperLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

ObjDumper::DumpFunction& ObjDumper::Dumper()
{
    static DumpFunction dumper = &ObjDumper::DefaultDump;
    return dumper;
}

std::string ObjDumper::DefaultDump(const Value& value)
{
    return value.IsNull() ? "null" : value.ToString();
}

std::string ObjDumper::Dump(const Value& value)
{
    DumpFunction dumper;
    {
        const std::lock_guard lock(DumperLock());
        dumper = Dumper();
    }
    return dumper(value);
}

void ObjDumper::SetDumper(DumpFunction dumper)
{
    if (dumper) {
        const std::lock_guard lock(DumperLock());
        Dumper() = std::move(dumper);
    }
}

} // namespace Xpron

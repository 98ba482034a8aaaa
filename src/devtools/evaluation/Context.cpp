#include "devtools/evaluation/Context.h"

#include "devtools/reflection/ExpressionError.h"
#include "devtools/syntax/SyntaxDefinition.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace Xpron {

namespace {

base::Ptr<Context>& MainSlot()
{
    static base::Ptr<Context> main;
    return main;
}

struct NamedContexts
{
    std::mutex Lock;
    std::map<std::string, base::Ptr<Context>> Contexts;
};

NamedContexts& TheNamedContexts()
{
    static NamedContexts registry;
    return registry;
}

} // namespace

Context::Context(std::string name) : m_Name(std::move(name)), m_Evaluator(*this)
{
    SetVariable(LastAnswerVariableName, Value());
    AddBuiltinFunctions();
}

Context& Context::Create(const std::string& name, bool main)
{
    if (main) {
        static const bool made = [] {
            MainSlot() = base::New<Context>("main");
            return true;
        }();
        (void)made;
        return *MainSlot();
    }
    if (name.empty()) {
        throw ExpressionError(ErrorKind::Argument, "Must give a context name if you want create a not-mainly context");
    }
    NamedContexts& registry = TheNamedContexts();
    const std::lock_guard guard(registry.Lock);
    base::Ptr<Context>& context = registry.Contexts[name];
    if (!context) {
        context = base::New<Context>(name);
    }
    return *context;
}

std::map<std::string, base::Ptr<Context>> Context::Named()
{
    NamedContexts& registry = TheNamedContexts();
    const std::lock_guard guard(registry.Lock);
    return registry.Contexts;
}

void Context::RestoreNamed(std::map<std::string, base::Ptr<Context>> contexts)
{
    NamedContexts& registry = TheNamedContexts();
    const std::lock_guard guard(registry.Lock);
    registry.Contexts = std::move(contexts);
}

Context* Context::Main()
{
    return MainSlot().Get();
}

void Context::RegisterDumper(ObjDumper::DumpFunction dumper)
{
    ObjDumper::SetDumper(std::move(dumper));
}

void Context::AddBuiltinFunctions()
{
    const Type* functions = EvaluatorTypes::BuiltinFunctions();
    for (const BuiltinAttribute& attribute : BuiltinFunctions::Attributes()) {
        for (const Method* method : functions->MethodsNamed(attribute.MethodName, MemberSet::NonPublicStatic)) {
            m_Symbols[attribute.Name] = base::New<FunctionSymbol>(attribute.Name, method);
        }
    }
}

EvaluationResult Context::Evaluate(const std::string& text)
{
    base::Ptr<Syntax::SyntaxTree> tree;
    EvaluationResult result = m_Evaluator.Evaluate(text, tree);
    m_SyntaxTree = tree;
    SetVariable(LastAnswerVariableName, result.Value);
    return result;
}

Context& Context::WithReference(const Library* library)
{
    if (library && std::ranges::find(m_ImportedAssemblies, library) == m_ImportedAssemblies.end()) {
        m_ImportedAssemblies.push_back(library);
    }
    return *this;
}

Context& Context::WithReferences(const std::vector<const Library*>& libraries)
{
    for (const Library* library : libraries) {
        WithReference(library);
    }
    return *this;
}

void Context::Clear()
{
    m_SyntaxTree = nullptr;
    m_ImportedAssemblies.clear();
    m_VisitedNamespaces.clear();
    m_Symbols.clear();
    m_UsingNamespaces.clear();
}

void Context::Reset()
{
    Clear();
    SetVariable(LastAnswerVariableName, Value());
    AddBuiltinFunctions();
}

base::Ptr<Symbol> Context::GetSymbol(const std::string& name) const
{
    return m_Symbols.GetOr(name);
}

base::Ptr<VariableSymbol> Context::SetVariable(const std::string& name, Value value)
{
    base::Ptr<VariableSymbol> variable = m_Symbols.GetOr(name).As<VariableSymbol>();
    if (!variable) {
        variable = base::New<VariableSymbol>(name);
        m_Symbols[name] = variable;
    }
    variable->Value = std::move(value);
    return variable;
}

bool Context::IsNamespace(const std::string& name)
{
    if (m_VisitedNamespaces.contains(name)) {
        return true;
    }
    for (const Library* library : m_ImportedAssemblies) {
        for (const Type& type : library->Types()) {
            const std::string& nameSpace = type.Namespace();
            for (size_t end = nameSpace.find('.'); !nameSpace.empty(); end = nameSpace.find('.', end + 1)) {
                m_VisitedNamespaces.Add(nameSpace.substr(0, end));
                if (end == std::string::npos) {
                    break;
                }
            }
        }
    }
    return m_VisitedNamespaces.contains(name);
}

bool Context::TryLookupTypeOrNamespace(const std::string& name, std::optional<std::string>& nameSpace,
                                       std::vector<const Type*>& types)
{
    const Type* keyword = nullptr;
    if (Syntax::SyntaxDefinition::TryGetTypeKeyword(name, keyword)) {
        nameSpace = "";
        types = {keyword};
        return true;
    }
    for (const std::string& used : m_UsingNamespaces) {
        std::vector<const Type*> found = LookupTypes(used + "." + name);
        if (!found.empty()) {
            nameSpace = used;
            types = std::move(found);
            return true;
        }
    }
    for (const std::string& used : m_UsingNamespaces) {
        if (IsNamespace(used + "." + name)) {
            nameSpace = used + "." + name;
            types.clear();
            return true;
        }
    }
    nameSpace.reset();
    types.clear();
    return false;
}

std::vector<const Type*> Context::LookupTypes(const std::string& fullName) const
{
    std::vector<const Type*> types;
    for (const Library* library : m_ImportedAssemblies) {
        if (const Type* type = library->FindType(fullName)) {
            types.push_back(type);
        }
    }
    return types;
}

std::vector<base::Ptr<VariableSymbol>> Context::Variables() const
{
    std::vector<base::Ptr<VariableSymbol>> variables;
    for (const auto& [name, symbol] : m_Symbols) {
        if (auto variable = symbol.As<VariableSymbol>(); variable && name != LastAnswerVariableName) {
            variables.push_back(variable);
        }
    }
    return variables;
}

} // namespace Xpron

#pragma once

#include "base/containers/OrderedMap.h"
#include "base/containers/OrderedSet.h"
#include "devtools/evaluation/BuiltinFunctions.h"
#include "devtools/evaluation/EvaluationResult.h"
#include "devtools/evaluation/Evaluator.h"
#include "devtools/evaluation/Symbols.h"
#include "devtools/syntax/SyntaxTree.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Xpron {

/// A host's entry into the expression evaluator: the libraries that its lines may name, its variables, the built-in
/// functions and the namespaces named by `using`. A host hands it one line at a time; the last value is kept in the
/// variable "ans". A context serves one thread at a time; only the registry of named contexts is locked.
class Context final : public base::Object
{
public:
    static constexpr const char* LastAnswerVariableName = "ans";

    /// The main context, or with `main` false the context of that name, made on first request.
    static Context& Create(const std::string& name = "", bool main = true);
    /// The main context, or null before it was first requested.
    static Context* Main();
    /// The named contexts, to be put back by `RestoreNamed`.
    static std::map<std::string, base::Ptr<Context>> Named();
    /// Back to what `Named` gave, for a test that makes contexts of its own: the next test in the process makes them
    /// anew.
    static void RestoreNamed(std::map<std::string, base::Ptr<Context>> contexts);
    /// Sets the dumper of `dump` for every context; an empty one is ignored.
    static void RegisterDumper(ObjDumper::DumpFunction dumper);

    /// Evaluates one line. Lexical, syntax and evaluation errors propagate as ExpressionError; the changes that the
    /// line made before the error stay.
    EvaluationResult Evaluate(const std::string& text);

    Context& WithReference(const Library* library);
    Context& WithReferences(const std::vector<const Library*>& libraries);
    /// Forgets the last tree, the libraries, the namespaces and every symbol, the built-in functions too.
    void Clear();
    /// As it was made: forgets all that `Clear` forgets, then has its built-in functions and an empty last answer.
    void Reset();

    base::Ptr<Symbol> GetSymbol(const std::string& name) const;
    base::Ptr<VariableSymbol> SetVariable(const std::string& name, Value value);
    base::Ptr<VariableSymbol> CreateVariable(const std::string& name) { return SetVariable(name, Value()); }
    void UsingNameSpace(const std::string& nameSpace) { m_UsingNamespaces.Add(nameSpace); }

    /// True for the namespace of an imported type, and for a prefix of one made of whole dot-separated parts.
    bool IsNamespace(const std::string& name);
    /// A type keyword, or the name under one of the `using` namespaces as a type or a namespace.
    bool TryLookupTypeOrNamespace(const std::string& name, std::optional<std::string>& nameSpace,
                                  std::vector<const Type*>& types);
    /// The imported types with exactly that full name, in library order.
    std::vector<const Type*> LookupTypes(const std::string& fullName) const;

    const std::string& Name() const { return m_Name; }
    const Syntax::SyntaxTree* SyntaxTree() const { return m_SyntaxTree.Get(); }
    const base::OrderedSet<std::string>& UsingNamespaces() const { return m_UsingNamespaces; }
    const std::vector<const Library*>& ImportedAssemblies() const { return m_ImportedAssemblies; }
    /// Every variable but "ans", in the order of their creation.
    std::vector<base::Ptr<VariableSymbol>> Variables() const;

private:
    explicit Context(std::string name);
    template <class T, class... Args>
    friend base::Ptr<T> base::New(Args&&... args);
    void AddBuiltinFunctions();

    const std::string m_Name;
    base::Ptr<Syntax::SyntaxTree> m_SyntaxTree;
    Evaluator m_Evaluator;
    std::vector<const Library*> m_ImportedAssemblies;
    base::OrderedSet<std::string> m_VisitedNamespaces;
    base::OrderedMap<std::string, base::Ptr<Symbol>> m_Symbols;
    base::OrderedSet<std::string> m_UsingNamespaces;
};

} // namespace Xpron

#pragma once

#include "devtools/evaluation/EvaluationResult.h"
#include "devtools/reflection/Library.h"

#include <string>

namespace Xpron {

enum class SymbolType
{
    Variable,
    Function,
};

/// A name of a context: a variable or a built-in function.
class Symbol : public base::Object
{
public:
    explicit Symbol(std::string name) : Name(std::move(name)) {}
    virtual SymbolType Type() const = 0;

    const std::string Name;
};

class VariableSymbol final : public Symbol
{
public:
    using Symbol::Symbol;
    SymbolType Type() const override { return SymbolType::Variable; }

    Xpron::Value Value;
};

class FunctionSymbol final : public Symbol
{
public:
    FunctionSymbol(std::string name, const Method* method) : Symbol(std::move(name)), MethodInfo(method) {}
    SymbolType Type() const override { return SymbolType::Function; }

    const Method* const MethodInfo;
};

/// A result held as a value, as a declaration gives.
class ResultBox final : public base::Object
{
public:
    explicit ResultBox(EvaluationResult result) : Result(std::move(result)) {}
    const EvaluationResult Result;
};

/// The text that a built-in function gives; it prints as the text.
class BuiltinFunctionResult final : public base::Object
{
public:
    explicit BuiltinFunctionResult(std::string value) : Value(std::move(value)) {}
    const std::string Value;
};

/// The evaluator's own types, which no context sees as names: symbols, results and the built-in functions.
class EvaluatorTypes
{
public:
    static const Type* Variable();
    static const Type* Function();
    static const Type* Result();
    static const Type* BuiltinResult();
    static const Type* BuiltinFunctions();

    static Value Box(const base::Ptr<Symbol>& symbol);
    static Value Box(EvaluationResult result);
    static Value Box(std::string builtinText);
};

} // namespace Xpron

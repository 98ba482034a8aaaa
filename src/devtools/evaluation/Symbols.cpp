#include "devtools/evaluation/Symbols.h"

#include "devtools/evaluation/BuiltinFunctions.h"

namespace Xpron {

namespace {

struct Internal
{
    Library Types{"Xpron"};
    Type* Variable = nullptr;
    Type* Function = nullptr;
    Type* Result = nullptr;
    Type* BuiltinResult = nullptr;
    Type* BuiltinFunctions = nullptr;
};

const Internal& Get()
{
    static const Internal& internal = []() -> Internal& {
        static Internal types;
        types.Variable = &types.Types.AddType("Xpron", "VariableSymbol");
        types.Function = &types.Types.AddType("Xpron", "FunctionSymbol");
        types.Result = &types.Types.AddType("Xpron", "EvaluationResult");
        types.BuiltinResult = &types.Types.AddType("Xpron", "BuiltinFunctionResult");
        types.BuiltinFunctions = &types.Types.AddType("Xpron", "BuiltinFunctions");
        types.Result->Format = [](const Value& value) { return value.ObjectAs<ResultBox>()->Result.ToString(); };
        types.BuiltinResult->Format = [](const Value& value) { return value.ObjectAs<BuiltinFunctionResult>()->Value; };
        BuiltinFunctions::AddTo(*types.BuiltinFunctions, types.BuiltinResult);
        return types;
    }();
    return internal;
}

} // namespace

// clang-format off
const Type* EvaluatorTypes::Variable() { return Get().Variable; }
const Type* EvaluatorTypes::Function() { return Get().Function; }
const Type* EvaluatorTypes::Result() { return Get().Result; }
const Type* EvaluatorTypes::BuiltinResult() { return Get().BuiltinResult; }
const Type* EvaluatorTypes::BuiltinFunctions() { return Get().BuiltinFunctions; }
// clang-format on

Value EvaluatorTypes::Box(const base::Ptr<Symbol>& symbol)
{
    return Value(symbol->Type() == SymbolType::Variable ? *Variable() : *Function(), symbol);
}

Value EvaluatorTypes::Box(EvaluationResult result)
{
    return Value(*Result(), base::New<ResultBox>(std::move(result)));
}

Value EvaluatorTypes::Box(std::string builtinText)
{
    return Value(*BuiltinResult(), base::New<BuiltinFunctionResult>(std::move(builtinText)));
}

} // namespace Xpron

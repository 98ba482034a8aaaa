/*
 * Describes three small C++ types to the evaluator's reflection by hand. `SampleLibrary` registers
 * the library at its first call and has two helpers fill it with constructors, fields and methods,
 * each a lambda that works on `Value`s. These lambdas run long after the helpers have returned,
 * and several keep a reference to their `Type`, which therefore has to stay in place in the
 * library. The kept state covers the evaluator's contexts, but not `SampleCounter`, which carries
 * over between tests unless one resets it.
 */
#include "support/devtools/SampleLibrary.h"

#include "base/text/Parse.h"
#include "devtools/evaluation/Context.h"
#include "devtools/reflection/CoreTypes.h"
#include "support/base/KeptState.h"

namespace test {

using namespace Xpron;

std::int32_t SampleCounter = 0;

namespace {

// The contexts that a test makes by name are not the next test's, and the main context is as it was made.
[[maybe_unused]] const bool kContextsKept = KeepForEachTest([] {
    // The outer function notes the named contexts before a test, and the one it returns puts them
    // back afterwards. The main context is reset in place, if there is one.
    return [before = Context::Named()] {
        Context::RestoreNamed(before);
        if (Context* main = Context::Main()) {
            main->Reset();
        }
    };
});

class Sample : public base::Object
{
public:
    std::string Name = "sample";
    std::int32_t Level = 1;
};

class Short : public base::Object
{
public:
    std::int16_t Number = 0;
};

class Vector : public base::Object
{
public:
    std::int32_t X = 0;
};

// Without a fallback the parameter has no default; of the members below, only `Greet` gives one.
Parameter Param(std::string name, const Type* type, std::optional<Value> fallback = std::nullopt)
{
    return Parameter{.Name = std::move(name), .ParameterType = type, .Default = std::move(fallback)};
}

void AddSample(Library& library)
{
    Type& sample = library.AddType("Xpron.Tests", "Sample");
    const Type* text = CoreTypes::String();
    const Type* number = CoreTypes::Int32();
    // The members capture this by copy, since it is a local of this function. Capturing `sample`
    // by reference is different: that refers to the library's own object, not to a local.
    const auto self = [](const Value& target) { return target.ObjectAs<Sample>(); };
    sample.AddConstructor({}, [&sample](std::vector<Value>&) { return Value(sample, base::New<Sample>()); });
    sample.AddConstructor({Param("name", text)}, [&sample](std::vector<Value>& arguments) {
        auto made = base::New<Sample>();
        made->Name = arguments.at(0).As<std::string>();
        return Value(sample, made);
    });
    // The `true` at the end marks a member as static; such members ignore the target they are
    // given.
    sample.AddField(
        "Counter", number, [](const Value&) { return SampleCounter; },
        [](const Value&, const Value& value) { SampleCounter = value.As<std::int32_t>(); }, true);
    sample.AddField(
        "Name", text, [self](const Value& target) { return self(target)->Name; },
        [self](const Value& target, const Value& value) { self(target)->Name = value.As<std::string>(); });
    // Writing 0 stores 1 and raises no error, so the value read back can differ from the one
    // written.
    sample.AddProperty(
        "Level", number, [self](const Value& target) { return self(target)->Level; },
        [self](const Value& target, const Value& value) {
            // Refuses levels below 1, as a game property might.
            self(target)->Level = std::max(1, value.As<std::int32_t>());
        });
    // The two overloads differ only in the width of their parameter, and each returns the name of
    // its own type, so the result tells which one was chosen.
    sample.AddMethod(
        "Pick", {Param("value", CoreTypes::Int64())}, text, [](const Value&, std::vector<Value>&) { return "long"; },
        true);
    sample.AddMethod(
        "Pick", {Param("value", number)}, text, [](const Value&, std::vector<Value>&) { return "int"; }, true);
    // The body reads both arguments, so the default must be filled in before the call: "Ann" alone
    // has to arrive as "Ann" and "hi", which gives "hi Ann".
    sample.AddMethod(
        "Greet", {Param("name", text), Param("greeting", text, Value("hi"))}, text,
        [](const Value&, std::vector<Value>& arguments) {
            return arguments.at(1).As<std::string>() + " " + arguments.at(0).As<std::string>();
        },
        true);
    Parameter result = Param("result", number);
    result.IsOut = true;
    result.IsByRef = true;
    // The out parameter travels back in its slot of `arguments`: "42" puts 42 there and returns
    // true, "x" puts 0 there and returns false. The caller has to read the result from that same
    // vector.
    sample.AddMethod(
        "TryRead", {Param("text", text), result}, CoreTypes::Boolean(),
        [](const Value&, std::vector<Value>& arguments) {
            const auto parsed = base::TryParse<std::int32_t>(arguments.at(0).As<std::string>());
            arguments.at(1) = parsed.value_or(0);
            return parsed.has_value();
        },
        true);
    sample.AddMethod("Describe", {}, text, [self](const Value& target, std::vector<Value>&) {
        return self(target)->Name + "@" + std::to_string(self(target)->Level);
    });
    sample.AddMethod(
        "Reset", {}, nullptr,
        [](const Value&, std::vector<Value>&) {
            SampleCounter = 0;
            return Value();
        },
        true);
    // The lambda's return type is spelled out because a body that only throws would be deduced as
    // `void`.
    sample.AddMethod(
        "Fail", {}, nullptr, [](const Value&, std::vector<Value>&) -> Value { throw std::runtime_error("it broke"); },
        true);
    // The open form has no concrete types: its parameter refers to generic parameter 0, and its
    // return type is null.
    Method& echo = sample.AddMethod(
        "Echo", {Parameter{.Name = "value", .GenericParameter = 0}}, nullptr,
        [](const Value&, std::vector<Value>& arguments) { return arguments.at(0); }, true);
    echo.GenericArity = 1;
    // Closed forms exist for the 32-bit integer and the string only. Each sets its own parameters,
    // return type and body.
    for (const Type* type : {number, text}) {
        Method& closed = echo.AddInstantiation({type});
        closed.Parameters = {Param("value", type)};
        closed.ReturnType = type;
        closed.Invoke = [](const Value&, std::vector<Value>& arguments) { return arguments.at(0); };
    }
}

void AddNumbers(Library& library)
{
    Type& small = library.AddType("Xpron.Tests", "Short");
    small.AddMethod(
        "Make", {Param("value", CoreTypes::Int32())}, &small,
        [&small](const Value&, std::vector<Value>& arguments) {
            auto made = base::New<Short>();
            // The cast wraps instead of failing: 40000 becomes -25536.
            made->Number = static_cast<std::int16_t>(arguments.at(0).As<std::int32_t>());
            return Value(small, made);
        },
        true);
    Type& vector = library.AddType("Xpron.Tests", "Vector");
    vector.Format = [](const Value& value) { return "Vector(" + std::to_string(value.ObjectAs<Vector>()->X) + ")"; };
    vector.AddConstructor({Param("x", CoreTypes::Int32())}, [&vector](std::vector<Value>& arguments) {
        auto made = base::New<Vector>();
        made->X = arguments.at(0).As<std::int32_t>();
        return Value(vector, made);
    });
    // `op_UnaryNegation` is the name that .NET gives a type's unary minus. The operand is left as
    // it was: for an X of 3, a new object with -3 is returned.
    vector.AddMethod(
        "op_UnaryNegation", {Param("value", &vector)}, &vector,
        [&vector](const Value&, std::vector<Value>& arguments) {
            auto negated = base::New<Vector>();
            negated->X = -arguments.at(0).ObjectAs<Vector>()->X;
            return Value(vector, negated);
        },
        true);
}

} // namespace

// The static local is set up once, even if several threads call at the same time. Until the first
// call the types are not registered, so a test has to call this before it evaluates code that
// names them.
const Library& SampleLibrary()
{
    static const Library& library = []() -> Library& {
        Library& made = Registry::Add("Xpron.Tests");
        AddSample(made);
        AddNumbers(made);
        return made;
    }();
    return library;
}

} // namespace test

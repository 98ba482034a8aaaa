#include "devtools/evaluation/Context.h"
#include "devtools/reflection/CoreTypes.h"
#include "devtools/reflection/ExpressionError.h"
#include "support/devtools/SampleLibrary.h"

#include <gtest/gtest.h>

using namespace Xpron;

namespace {

class EvaluatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::SampleCounter = 0;
        context = &Context::Create(testing::UnitTest::GetInstance()->current_test_info()->name(), false);
        context->Clear();
        context =
            &Context::Create(testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("+"), false);
        context->WithReference(&CoreTypes::Library()).WithReference(&test::SampleLibrary());
    }

    // A test that took the main context leaves it as it was made.
    void TearDown() override
    {
        if (Context* main = Context::Main()) {
            main->Reset();
        }
    }

    // The printed result of a line, or its error's message.
    std::string Run(const std::string& line)
    {
        try {
            const EvaluationResult result = context->Evaluate(line);
            return result.WithReturn ? result.ToString() : "(void)";
        } catch (const ExpressionError& error) {
            return std::string("error: ") + error.what();
        }
    }

    ErrorKind KindOf(const std::string& line)
    {
        try {
            context->Evaluate(line);
        } catch (const ExpressionError& error) {
            return error.Kind();
        }
        ADD_FAILURE() << line << " did not fail";
        return ErrorKind::Syntax;
    }

    Value Variable(const std::string& name)
    {
        const auto variable = context->GetSymbol(name).As<VariableSymbol>();
        return variable ? variable->Value : Value("(none)");
    }

    Context* context = nullptr;
};

} // namespace

TEST_F(EvaluatorTest, LinesGiveTheirValues)
{
    const std::pair<std::string, std::string> cases[] = {
        {"5", "5"},
        {"\"text\"", "\"text\""},
        {"null", "null"},
        {"-5", "-5"},
        {"-2147483648", "-2147483648"},
        {"-1.5", "-1.5"},
        {"Core.Int32.MaxValue", "2147483647"},
        {"typeof(int)", "Core.Int32"},
        {"typeof(Core.Collections.List<int>).FullName", "error: Syntax Error: unexpected token ')' while "
                                                        "OpenParenthesisToken expected"},
        {"Xpron.Tests.Sample.Counter", "0"},
        {"Xpron.Tests.Sample.Pick(5)", "\"int\""},
        {"Xpron.Tests.Sample.Pick(5000000000)", "\"long\""},
        {"Xpron.Tests.Sample.Pick(null)", "\"long\""},
        {"Xpron.Tests.Sample.Greet(\"Ada\")", "\"hi Ada\""},
        {"Xpron.Tests.Sample.Greet(\"Ada\", \"hello\")", "\"hello Ada\""},
        {"Xpron.Tests.Sample.Echo<int>(7)", "7"},
        {"Xpron.Tests.Sample.Echo<string>(\"e\")", "\"e\""},
        {"Xpron.Tests.Sample.Reset()", "(void)"},
        // The type is all of the chain before its last call.
        {"new Xpron.Tests.Sample(\"boat\").Describe()", "error: Method 'Sample(String)' not found"},
        {"new Xpron.Tests.Sample(\"boat\")", "Xpron.Tests.Sample"},
        {"new Core.Collections.List<int>()", "Core.Collections.List`1[Core.Int32]"},
        {"-new Xpron.Tests.Vector(3)", "Vector(-3)"},
        {"$\"a{Xpron.Tests.Sample.Counter}b{null}c{}\"", "\"a0bc{}\""},
        {"\"abc\".Length", "3"},
        {"using Xpron.Tests", "(void)"},
    };
    for (const auto& [line, printed] : cases) {
        EXPECT_EQ(Run(line), printed) << line;
    }
}

TEST_F(EvaluatorTest, FailuresNameWhatWasNotFound)
{
    const std::pair<std::string, std::string> cases[] = {
        {"nothing", "error: Type or namespace nothing not found"},
        {"using nothing", "error: Type or namespace nothing not found"},
        {"\"abc\".Size", "error: Member Size not found"},
        {"Xpron.Tests.Sample.Describe()", "error: Method 'Describe()' not found"},
        {"\"abc\".Concat(\"a\", \"b\")", "error: Method 'Concat(String, String)' not found"},
        {"Xpron.Tests.Sample.Echo<long>(7)", "error: Failed to find generic method: Echo"},
        {"typeof(Xpron.Tests)", "error: Type Xpron.Syntax.MemberAccessExpressionSyntax not found"},
        {"new Xpron.Tests.Sample(5)", "error: Constructor not found"},
        {"Xpron.Tests.Sample.Fail()", "error: The invoked member failed: it broke"},
        // A name that only part of a namespace's word spells is no namespace.
        {"Xpro", "error: Type or namespace Xpro not found"},
        {"Tests", "error: Type or namespace Tests not found"},
        {"using ron", "error: Type or namespace ron not found"},
        // Negation is defined for the numbers and for types that declare it.
        {"-Xpron.Tests.Short.Make(3)", "error: Operator '-' is not defined for type Xpron.Tests.Short"},
        {"-\"text\"", "error: Operator '-' is not defined for type Core.String"},
    };
    for (const auto& [line, printed] : cases) {
        EXPECT_EQ(Run(line), printed) << line;
    }
    EXPECT_EQ(KindOf("x.y"), ErrorKind::Evaluation);
    EXPECT_EQ(KindOf("var x"), ErrorKind::NullReference);
    EXPECT_EQ(KindOf("new x"), ErrorKind::NullReference);
}

TEST_F(EvaluatorTest, AssignmentsStoreOrFailWithoutStoring)
{
    EXPECT_EQ(Run("var x = 5"), "5");
    EXPECT_EQ(Variable("x"), Value(5));
    EXPECT_EQ(Run("y = \"new\""), "\"new\"");
    EXPECT_EQ(Variable("y"), Value("new"));

    EXPECT_EQ(Run("Xpron.Tests.Sample.Counter = 9"), "9");
    EXPECT_EQ(test::SampleCounter, 9);
    EXPECT_EQ(Run("s = new Xpron.Tests.Sample()"), "Xpron.Tests.Sample");
    EXPECT_EQ(Run("s.Name = \"raft\""), "\"raft\"");
    EXPECT_EQ(Run("s.Level = 0"), "0");
    EXPECT_EQ(Run("s.Describe()"), "\"raft@1\"");

    EXPECT_EQ(Run("s.Missing = 1"), "error: Member Missing not found");
    EXPECT_EQ(Run("Xpron.Tests.Sample.Missing = 1"), "error: Member Missing not found");
    EXPECT_EQ(Run("s.Name = 5"), "error: Object of type 'Core.Int32' cannot be converted to type 'Core.String'.");
    EXPECT_EQ(Run("s.Describe() = 1"), "error: A value cannot be assigned to a InvocationExpression");
    EXPECT_EQ(Run("s[0] = 1"), "error: A value cannot be assigned to a IndexAccessExpression");
    EXPECT_EQ(Run("s.Describe()"), "\"raft@1\"");
    EXPECT_EQ(test::SampleCounter, 9);

    EXPECT_EQ(Run("big = -2147483648"), "-2147483648");
    EXPECT_EQ(Variable("big"), Value(std::int64_t{-2147483648LL}));
    EXPECT_EQ(Run("small = -2147483647"), "-2147483647");
    EXPECT_EQ(Variable("small"), Value(-2147483647));

    EXPECT_EQ(Run("a = b = 3"), "3");
    EXPECT_EQ(Variable("a"), Value(3));
    EXPECT_EQ(Variable("b"), Value(3));
}

TEST_F(EvaluatorTest, OutArgumentsLandInTheirVariables)
{
    EXPECT_EQ(Run("Xpron.Tests.Sample.TryRead(\"41\", out r)"), "True");
    EXPECT_EQ(Variable("r"), Value(41));
    EXPECT_EQ(Run("Xpron.Tests.Sample.TryRead(\"no\", out r)"), "False");
    EXPECT_EQ(Variable("r"), Value(0));
}

TEST_F(EvaluatorTest, CollectionsIndexAndFailWithTheirOwnErrors)
{
    Run("list = new Core.Collections.List<int>()");
    Run("list.Add(4)");
    Run("list.Add(8)");
    EXPECT_EQ(Run("list.Count"), "2");
    EXPECT_EQ(Run("list[1]"), "8");
    EXPECT_EQ(Run("list.ToArray()[0]"), "4");
    EXPECT_EQ(Run("list.ToArray()[2]"), "error: Index was outside the bounds of the array.");
    EXPECT_EQ(Run("list.Add(\"no\")"), "error: Method 'Add(String)' not found");

    Run("using Core.Collections");
    Run("d = new Dictionary<string, int>()");
    Run("d.Add(\"wood\", 3)");
    EXPECT_EQ(Run("d[\"wood\"]"), "3");
    EXPECT_EQ(Run("d[\"iron\"]"),
              "error: The invoked member failed: The given key 'iron' was not present in the dictionary.");
    EXPECT_EQ(Run("nothing[1]"), "error: Type or namespace nothing not found");
    Run("n = null");
    EXPECT_EQ(KindOf("n[1]"), ErrorKind::NullReference);
    EXPECT_EQ(KindOf("n.Count"), ErrorKind::NullReference);
}

TEST_F(EvaluatorTest, UsingMakesShortNamesResolve)
{
    // The built-in functions report on the main context.
    context = &Context::Create();
    context->WithReference(&CoreTypes::Library()).WithReference(&test::SampleLibrary());
    EXPECT_EQ(Run("Sample.Counter"), "error: Type or namespace Sample not found");
    EXPECT_EQ(Run("using Xpron.Tests"), "(void)");
    EXPECT_EQ(Run("Sample.Counter"), "0");
    EXPECT_EQ(Run("usings()"), "Using Namespaces:\nXpron.Tests");
    EXPECT_EQ(Run("using Core.Collections.List<int>()"), "error: Failed to find generic method: List");
    EXPECT_EQ(Run("using Core.Collections"), "(void)");
    EXPECT_EQ(Run("new List<int>().Count"), "error: Null reference: new needs a constructor call");
    EXPECT_EQ(Run("new List<int>()"), "Core.Collections.List`1[Core.Int32]");
}

TEST_F(EvaluatorTest, InterpolationFailsWithTheInnerError)
{
    EXPECT_EQ(Run("x = 3"), "3");
    EXPECT_EQ(Run("$\"a{x}b\""), "\"a3b\"");
    EXPECT_EQ(Run("$\"a{+}b\""), "error: Syntax Error: Unexpected token (PlusToken, +, ~)");
    EXPECT_EQ(KindOf("$5"), ErrorKind::InvalidCast);
}

TEST_F(EvaluatorTest, AStringThatOutgrowsTheLimitIsAnErrorAndTheVariableKeepsItsValue)
{
    EXPECT_EQ(Run("x = \"abcdefghijklmnop\""), "\"abcdefghijklmnop\"");
    // Doubled 20 times: 16 MiB, the most that a string may hold.
    for (int doubling = 0; doubling < 20; ++doubling) {
        ASSERT_NO_THROW(context->Evaluate("x = $\"{x}{x}\"")) << doubling;
    }
    EXPECT_EQ(Run("x.Length"), "16777216");
    EXPECT_EQ(KindOf("x = $\"{x}{x}\""), ErrorKind::OutOfRange);
    EXPECT_EQ(KindOf("$\"{x}.\""), ErrorKind::OutOfRange);
    EXPECT_EQ(Run("x.Length"), "16777216");
}

TEST(EvaluationContextTest, ContextsKeepTheirVariablesAndTheLastAnswer)
{
    Context& main = Context::Create();
    EXPECT_EQ(&Context::Create("ignored", true), &main);
    EXPECT_EQ(Context::Main(), &main);
    Context& named = Context::Create("named", false);
    EXPECT_EQ(&Context::Create("named", false), &named);
    EXPECT_THROW(Context::Create("", false), ExpressionError);

    Context& fresh = Context::Create("fresh", false);
    EXPECT_TRUE(fresh.Variables().empty());
    for (const char* name : {"ans", "help", "dump", "usings", "vars", "assemblies", "version"}) {
        EXPECT_TRUE(fresh.GetSymbol(name)) << name;
    }
    EXPECT_EQ(fresh.Evaluate("typeof(int)").Value, Value(CoreTypes::Int32()));

    fresh.Evaluate("5");
    EXPECT_EQ(fresh.GetSymbol("ans").As<VariableSymbol>()->Value, Value(5));
    EXPECT_THROW(fresh.Evaluate("nothing"), ExpressionError);
    EXPECT_EQ(fresh.GetSymbol("ans").As<VariableSymbol>()->Value, Value(5));
    EXPECT_FALSE(fresh.Evaluate("").WithReturn);
    EXPECT_EQ(fresh.SyntaxTree(), nullptr);

    main.Evaluate("mainVariable = 2");
    EXPECT_EQ(fresh.Evaluate("vars()").ToString(), "Local Variables:\nmainVariable -> 2");
    EXPECT_EQ(fresh.Evaluate("dump(null)").ToString(), "null");
    EXPECT_TRUE(fresh.Evaluate("help()").ToString().starts_with("Xpron.Core 1.0.8\n"));
    EXPECT_NE(fresh.Evaluate("help()").ToString().find("  help      \tDisplay the help messages."), std::string::npos);
    EXPECT_THROW(fresh.Evaluate("help(1)"), ExpressionError);

    fresh.Evaluate("help = 5");
    EXPECT_EQ(fresh.Evaluate("help").Value, Value(5));
    fresh.Clear();
    EXPECT_THROW(fresh.Evaluate("version()"), ExpressionError);
}

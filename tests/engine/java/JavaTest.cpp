#include "engine/java/Java.h"

#include "engine/tasks/MainThread.h"
#include "support/base/TestChild.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

class JavaTest : public testing::Test
{
    void TearDown() override { Java::Reset(); }
};

TEST_F(JavaTest, ReachesRegisteredClassesByName)
{
    // Java::New passes its arguments to the kConstructor lambda, and the object which that returns
    // becomes the new instance, with its own field and method.
    Java::RegisterClass("test.Role").Set("LIMIT", 9).Define(Java::kConstructor, [](const std::string& name) {
        return JavaObject("test.Role").Set("name", name).Define("count", [](const JavaList& items, int more) {
            return std::ssize(items) + more;
        });
    });

    const JavaObject role = Java::New("test.Role", "Ada");
    EXPECT_EQ(Java::Class("test.Role").Get<int>("LIMIT"), 9);
    EXPECT_EQ(role.Get<std::string>("name"), "Ada");
    // Three items, the null one included, plus 4 make 7.
    EXPECT_EQ(role.Call<int>("count", JavaList{"a", true, nullptr}, 4), 7);

    EXPECT_THROW(Java::Class("test.Unknown"), JavaException);
    // Calls are checked against the lambda's signature: a missing argument and a string where an
    // int is due both throw, and nothing is converted.
    EXPECT_THROW(role.Call("unknown"), JavaException);
    EXPECT_THROW(role.Call("count", JavaList{}), JavaException);
    EXPECT_THROW(role.Call("count", JavaList{}, "4"), JavaException);
    EXPECT_THROW(role.Get<int>("name"), JavaException);
    EXPECT_THROW(JavaObject().Call("count"), JavaException);
}

TEST_F(JavaTest, ListenersAreAnsweredInOrderFromAnotherThread)
{
    Java::RegisterClass("test.Sdk").Define("Init", [](const JavaObject& activity, const JavaObject& listener) {
        EXPECT_EQ(activity, Java::CurrentActivity());
        // The listener is captured by copy because the posted call runs after Init's parameters
        // may be gone.
        Java::Post([listener] { listener.Call("onFailed", "first"); });
        Java::Post([listener] { listener.Call("onFailed", nullptr); });
    });
    std::vector<std::string> heard;
    const JavaObject listener = JavaObject("test.IListener").Define("onFailed", [&](const std::string& message) {
        EXPECT_FALSE(MainThread::IsCurrent());
        heard.push_back(message);
    });

    Java::Class("test.Sdk").Call("Init", Java::CurrentActivity(), listener);
    // The posted calls write to heard from another thread without a lock, so it may be read only
    // after Flush has waited for them.
    Java::Flush();
    EXPECT_THAT(heard, testing::ElementsAre("first", ""));
}

constexpr const char* kEndingVariable = "Q7_DEFINING_TEST_ENDS_BY";

/// A test that defines a class and the activity and ends as the variable says, and the test after it, which tells
/// what it finds of them. They run only as the child of the test below, in this order.
TEST(JavaChild, DefinesAndEnds)
{
    const char* ending = std::getenv(kEndingVariable);
    if (!ending) {
        GTEST_SKIP() << "only as the child of the test of what a test leaves";
    }
    Java::RegisterClass("test.Left");
    Java::CurrentActivity().Set("left", 1);
    std::cout << "java:defined" << std::endl;
    const std::string how = ending;
    if (how == "assertion") {
        // The text is "assertion" here, so this check fails on purpose and leaves the body at
        // once. The third ending matches neither branch and runs to the closing brace.
        ASSERT_TRUE(how.empty()) << "a failed assertion after the definitions";
    } else if (how == "exception") {
        throw std::runtime_error("an exception after the definitions");
    }
}

TEST(JavaChild, TellsWhatItFinds)
{
    if (!std::getenv(kEndingVariable)) {
        GTEST_SKIP() << "only as the child of the test of what a test leaves";
    }
    // Only a JavaException counts as not found; any other exception escapes and fails the test.
    const auto finds = [](const auto& look) {
        try {
            look();
            return true;
        } catch (const JavaException&) {
            return false;
        }
    };
    const bool found =
        finds([] { Java::Class("test.Left"); }) || finds([] { Java::CurrentActivity().Get<int>("left"); });
    std::cout << "java:" << (found ? "found some" : "found none") << std::endl;
}

TEST(JavaSide, WhatATestDefinesIsGoneForTheNextHoweverItEnds)
{
    for (const char* ending : {"assertion", "exception", "the end of its body"}) {
        test::TestChild child("JavaChild.*", {std::string(kEndingVariable) + "=" + ending}, "java:");
        // Both possible reports contain "found". The child's result is not checked, since two of
        // the three endings make its first test fail; only the printed lines decide.
        child.WaitFor("found");
        child.Wait();
        EXPECT_THAT(child.Lines, testing::ElementsAre("defined", "found none")) << "ended by " << ending << ":\n"
                                                                                << child.Output;
    }
}

} // namespace
} // namespace engine

#include "engine/java/Java.h"

#include "engine/tasks/MainThread.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

class JavaTest : public testing::Test
{
    void TearDown() override { Java::Reset(); }
};

TEST_F(JavaTest, ReachesRegisteredClassesByName)
{
    Java::RegisterClass("test.Role").Set("LIMIT", 9).Define(Java::kConstructor, [](const std::string& name) {
        return JavaObject("test.Role").Set("name", name).Define("count", [](const JavaList& items, int more) {
            return std::ssize(items) + more;
        });
    });

    const JavaObject role = Java::New("test.Role", "Ada");
    EXPECT_EQ(Java::Class("test.Role").Get<int>("LIMIT"), 9);
    EXPECT_EQ(role.Get<std::string>("name"), "Ada");
    EXPECT_EQ(role.Call<int>("count", JavaList{"a", true, nullptr}, 4), 7);

    EXPECT_THROW(Java::Class("test.Unknown"), JavaException);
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
        Java::Post([listener] { listener.Call("onFailed", "first"); });
        Java::Post([listener] { listener.Call("onFailed", nullptr); });
    });
    std::vector<std::string> heard;
    const JavaObject listener = JavaObject("test.IListener").Define("onFailed", [&](const std::string& message) {
        EXPECT_FALSE(MainThread::IsCurrent());
        heard.push_back(message);
    });

    Java::Class("test.Sdk").Call("Init", Java::CurrentActivity(), listener);
    Java::Flush();
    EXPECT_THAT(heard, testing::ElementsAre("first", ""));
}

} // namespace
} // namespace engine

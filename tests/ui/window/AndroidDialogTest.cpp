#include "ui/startup/AndroidDialog.h"

#include "engine/java/Java.h"
#include "support/engine/EngineTest.h"

namespace test {
namespace {

using namespace engine;

using AndroidDialogTest = EngineTest;

TEST_F(AndroidDialogTest, EachButtonRunsItsOwnAction)
{
    std::vector<std::string> calls;
    std::vector<JavaObject> buttons;
    JavaObject builder("android.app.AlertDialog$Builder");
    for (const char* method : {"setTitle", "setMessage", "setPositiveButton", "setNegativeButton", "create", "show"}) {
        builder.DefineVariadic(method, [&, method](const JavaList& arguments) {
            calls.push_back(arguments.empty() ? method : method + (" " + arguments[0].As<std::string>()));
            if (arguments.size() == 2) {
                buttons.push_back(arguments[1].As<JavaObject>());
            }
            return JavaValue(builder);
        });
    }
    Java::RegisterClass(builder.ClassName()).Define(Java::kConstructor, [&](const JavaObject&) { return builder; });

    int confirmations = 0;
    QEL::UI::AndroidDialog::ShowDialog("Storm", "Sail?", "Yes", "No", [&] { ++confirmations; });
    EXPECT_THAT(calls, testing::ElementsAre("setTitle Storm", "setMessage Sail?", "setPositiveButton Yes",
                                            "setNegativeButton No", "create", "show"));
    buttons.at(1).Call("onClick", builder, -2);
    EXPECT_EQ(confirmations, 0);
    buttons.at(0).Call("onClick", builder, -1);
    EXPECT_EQ(confirmations, 1);
}

} // namespace
} // namespace test

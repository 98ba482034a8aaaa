/*
 * Runs the Android dialog against fake Java classes. The builder is played by a chain of objects,
 * where each call is logged with the number of the object it was made on and answers with the next
 * one. The log therefore proves both the order of the calls and that each was made on the result
 * of the one before. A test that sets FailAt before showing the dialog makes that step throw.
 */
#include "ui/startup/AndroidDialog.h"

#include "engine/java/Java.h"
#include "support/engine/EngineTest.h"

#include <optional>

namespace test {
namespace {

using namespace engine;

/// Android's dialog builder, as far as the dialog uses it: each step answers with a new object, as a builder may, and
/// the texts arrive as Java strings.
class AndroidDialogTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The fake string hands its text back through toString, which is how the step handlers
        // below read it.
        Java::RegisterClass("java.lang.String").Define(Java::kConstructor, [](const std::string& text) {
            return JavaObject("java.lang.String").Define("toString", [text] { return text; });
        });
        // Six calls need seven objects, since the call on object 5 still answers with object 6.
        // The list is filled before the handlers can run, as they look up their successor in it.
        for (int step = 0; step < 7; ++step) {
            Steps.emplace_back("android.app.AlertDialog$Builder");
        }
        for (int step = 0; step < 6; ++step) {
            for (const char* method :
                 {"setTitle", "setMessage", "setPositiveButton", "setNegativeButton", "create", "show"}) {
                Steps[step].DefineVariadic(method, [this, step, method](const JavaList& arguments) {
                    std::string call = std::to_string(step) + " " + method;
                    // Neither create nor show has an argument, so their entries consist of number
                    // and name alone.
                    if (!arguments.empty()) {
                        call += " " + arguments[0].As<JavaObject>().Call<std::string>("toString");
                    }
                    Calls.push_back(call);
                    // Only the two button steps come with two arguments, the label and the
                    // listener. The listener is kept so that a test can press the button.
                    if (arguments.size() == 2) {
                        Buttons.push_back(arguments[1].As<JavaObject>());
                    }
                    // The call is logged before the throw, so the failing step is still the last
                    // entry in Calls.
                    if (FailAt == std::string(method)) {
                        throw JavaException("android.view.WindowManager$BadTokenException");
                    }
                    return JavaValue(Steps[step + 1]);
                });
            }
        }
        Java::RegisterClass(Steps[0].ClassName()).Define(Java::kConstructor, [this](const JavaObject& activity) {
            EXPECT_EQ(activity, Java::CurrentActivity());
            return Steps[0];
        });
    }

    std::vector<JavaObject> Steps;
    std::vector<std::string> Calls;
    std::vector<JavaObject> Buttons;
    std::optional<std::string> FailAt;
};

TEST_F(AndroidDialogTest, TheDialogIsBuiltStepByStepFromJavaStringsAndEachButtonRunsItsOwnAction)
{
    int confirmations = 0;
    QEL::UI::AndroidDialog::ShowDialog("Storm", "Sail?", "Yes", "No", [&] { ++confirmations; });
    EXPECT_THAT(Calls, testing::ElementsAre("0 setTitle Storm", "1 setMessage Sail?", "2 setPositiveButton Yes",
                                            "3 setNegativeButton No", "4 create", "5 show"));
    ASSERT_EQ(Buttons.size(), 2U);
    // Listeners are stored in the order the buttons were set: 0 is confirm, 1 is cancel. Android
    // passes -1 for the positive button and -2 for the negative one.
    Buttons[1].Call("onClick", Steps[5], -2);
    EXPECT_EQ(confirmations, 0) << "a cancel without an action only closes the dialog";
    Buttons[0].Call("onClick", Steps[5], -1);
    EXPECT_EQ(confirmations, 1);
}

TEST_F(AndroidDialogTest, AStepThatFailsOnTheJavaSideStopsTheRestAndReachesTheCaller)
{
    FailAt = "setMessage";
    EXPECT_THROW(QEL::UI::AndroidDialog::ShowDialog("Storm", "Sail?", "Yes", "No", [] {}), JavaException);
    EXPECT_THAT(Calls, testing::ElementsAre("0 setTitle Storm", "1 setMessage Sail?"));
}

} // namespace
} // namespace test

#include "devtools/gm/GmModel.h"
#include "base/text/Strings.h"
#include "devtools/console/ConsoleRegistry.h"
#include "devtools/gm/GmSystem.h"
#include "support/engine/EngineTest.h"

namespace QEL::Gm::Runtime::GMPanel {
namespace {

using Values = std::vector<std::string>;

class Sample : public base::Object
{
public:
    bool Flag = false;
    bool Refuses = false;
    int Ran = 0;
    std::string Status = "one";
};

std::shared_ptr<const GmMethod> Method(std::string name, std::vector<GmParameter> parameters = {}, bool array = false)
{
    return GmMethod::Make(
        std::move(name), std::move(parameters),
        [](base::Object* instance, Values& values) -> GmResult {
            ++static_cast<Sample*>(instance)->Ran;
            return values.empty() ? GmResult() : GmResult(values.front());
        },
        array);
}

/// A model scanned from one command class; the class is registered once for the whole test program.
class GmModelTest : public test::EngineTest
{
protected:
    static void SetUpTestSuite()
    {
        GmRegisterAssembly::Register(GmCommandClass{
            "Sample",
            [] { return base::Ptr<base::Object>(base::New<Sample>()); },
            {GmMember::Button("组/运行", Method("Run")),
             GmMember::Button("组/两个", Method("Two", {{"first", std::nullopt}, {"second", "42"}}), "甲"),
             GmMember::Button("组/列表", Method("List", {{"words", std::nullopt}}, true), "a,b,c"),
             GmMember::Button("a//b", Method("Gap")), GmMember::Button("组", Method("Group")),
             GmMember::KeyInfo(GmMethod::Make(
                 "Status", {},
                 [](base::Object* instance, Values&) { return GmResult(static_cast<Sample*>(instance)->Status); })),
             GmMember::Toggle("开关/标志",
                              GmProperty{"Flag", [](base::Object& sample) { return static_cast<Sample&>(sample).Flag; },
                                         [](base::Object& sample, bool value) {
                                             auto& self = static_cast<Sample&>(sample);
                                             self.Flag = value && !self.Refuses;
                                         }})}});
    }

    GmElementData* At(const std::string& path)
    {
        GmElementData* entry = Model->GetGmDataById(Model->GetGmDataRootId());
        for (const std::string& title : base::Split(path, '/')) {
            GmElementData* next = nullptr;
            for (GmElementData* child : entry && entry->Children ? *entry->Children : std::vector<GmElementData*>{}) {
                if (child->Title == title) {
                    next = child;
                    break;
                }
            }
            entry = next;
        }
        return entry;
    }

    base::Ptr<GmModel> Model = base::New<GmModel>();
};

TEST_F(GmModelTest, PathsBecomeGroupsAndEntries)
{
    ASSERT_TRUE(At("组/运行"));
    EXPECT_EQ(At("组/运行")->Level, 2);
    ASSERT_TRUE(At("a//b"));
    // The empty segment is a group with an empty title.
    ASSERT_TRUE(At("a/"));
    EXPECT_EQ(At("a/")->Level, 2);
    // The command "组" comes after the group of that name was made, and is an entry of its own.
    const auto& root = *Model->GetGmDataById(0)->Children;
    EXPECT_EQ(std::count_if(root.begin(), root.end(), [](GmElementData* entry) { return entry->Title == "组"; }), 2);
    EXPECT_TRUE(DebugConosle::ConsoleRegistry::I().Find("Run"));
}

TEST_F(GmModelTest, ParametersTakeTheirLabelsAndDefaults)
{
    const auto* two = dynamic_cast<GmParameterButtonData*>(At("组/两个"));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->ParaNames, (Values{"甲", "second"}));
    EXPECT_EQ(two->ParaValues, (Values{"", "42"}));
    const auto* list = dynamic_cast<GmParameterButtonData*>(At("组/列表"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->ParaIsArray);
    EXPECT_EQ(list->ParaNames, (Values{"a", "b", "c"}));
    EXPECT_EQ(list->ParaValues, (Values{"", "", ""}));
}

TEST_F(GmModelTest, TextsAndRemovalsChangeTheTree)
{
    std::vector<int> changes;
    const engine::Disposable watch = Model->OnDataChange().Subscribe([&](const int& id) { changes.push_back(id); });
    GmElementData* run = At("组/运行");
    Model->FreshTextData(run->UuId, "first");
    Model->FreshTextData(run->UuId, "second");
    ASSERT_EQ(run->Children->size(), 1U);
    EXPECT_EQ(dynamic_cast<GmTextData*>(run->Children->front())->TextInfo, "second");
    EXPECT_EQ(changes, (std::vector<int>{run->UuId, run->UuId}));

    const auto method = Method("Added");
    Model->CreateButtonData({"新", "按钮"}, nullptr, method, {}, false);
    ASSERT_TRUE(At("新/按钮"));
    Model->RemoveButtonData({"新", "按钮"}, Method("Other").get());
    EXPECT_TRUE(At("新/按钮"));
    Model->RemoveButtonData({"新", "按钮"}, method.get());
    EXPECT_FALSE(At("新/按钮"));
    Model->RemoveButtonData({"没有", "按钮"}, method.get());
    EXPECT_TRUE(At("没有"));
    EXPECT_EQ(Model->GetParentDataIdByPath({"无", "x"}), -1);
}

TEST_F(GmModelTest, TogglesShowTheValueReadBack)
{
    auto* toggle = dynamic_cast<GmToggleData*>(At("开关/标志"));
    ASSERT_TRUE(toggle);
    Model->FreshToggleData(toggle->UuId, true);
    EXPECT_TRUE(toggle->Value);
    static_cast<Sample&>(*toggle->Instance).Refuses = true;
    Model->FreshToggleData(toggle->UuId, false);
    Model->FreshToggleData(toggle->UuId, true);
    EXPECT_FALSE(toggle->Value);
}

TEST_F(GmModelTest, StatusLinesMoveUpWhenOneGoes)
{
    std::vector<std::pair<int, std::string>> shown;
    std::vector<int> removed;
    const engine::Disposable changes =
        Model->OnKeyInfoDataChange().Subscribe([&](const std::pair<int, std::string>& line) { shown.push_back(line); });
    const engine::Disposable removals =
        Model->OnKeyInfoDataRemove().Subscribe([&](const int& index) { removed.push_back(index); });
    std::string second = "b";
    const auto line = GmMethod::Make("Second", {}, [&second](base::Object*, Values&) { return GmResult(second); });
    Model->CreateKeyInfoData(0.5F, nullptr, line);
    Model->CreateKeyInfoData(-1, nullptr,
                             GmMethod::Make("Third", {}, [](base::Object*, Values&) { return GmResult("c"); }));
    ASSERT_EQ(Model->GetGmKeyInfoDataList().size(), 3U);
    EXPECT_EQ(Model->GetGmKeyInfoDataList()[0].KeyInfo, "one");
    second = "b2";
    RunFor(0.6);
    EXPECT_EQ(shown.back(), (std::pair<int, std::string>{1, "b2"}));

    Model->RemoveKeyInfoData(line.get());
    EXPECT_EQ(removed, (std::vector<int>{1}));
    EXPECT_EQ(Model->GetGmKeyInfoDataList()[1].KeyInfo, "c");
    // A line that was never added, or is gone, is no error.
    Model->RemoveKeyInfoData(line.get());
    EXPECT_EQ(removed.size(), 1U);
}

TEST_F(GmModelTest, TheSystemDoesNothingWhileOff)
{
    GmSystem& system = GmSystem::I();
    ASSERT_FALSE(system.IsActive());
    system.AddButton("x/y", {nullptr, Method("Off")});
    system.RemoveKeyInfoItem({nullptr, Method("Off")});
    system.CloseGmPanel();
    system.SetActive(false);
    EXPECT_FALSE(system.Model());
}

} // namespace
} // namespace QEL::Gm::Runtime::GMPanel

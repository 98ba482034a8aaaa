/*
 * Covers how YAML values become fields, text assets and raw files, and what the baker says when
 * they cannot. The first two tests load baked assets and compare them with the short forms they
 * were written in. The last one feeds a table of faulty snippets through one content folder and
 * matches the message for each.
 */
#include "BakerTest.h"
#include "base/files/File.h"
#include "engine/assets/TextAsset.h"

namespace baker {
namespace {

using namespace test::sample;
using test::BakedContent;
using testing::HasSubstr;

using Values = test::BakerTest;

TEST_F(Values, DataAssetsTakeEveryShortForm)
{
    const BakedContent content(R"(
template Buoy:
Chart Reef:
  Water: rising
  Ink: ["#ff0000", 0.5]
  Swell: [[0, 0], [2, 4], [3, 4]]
  Buoys: [[1, 2, 3], 4, {y: 5}]
  Year: 1900
  Loads: {Low: [rope, 3], High: tar}
  Notes: {deep: true, code: "7", fathoms: 7}
  Next: {Depth: -2, Next: Reef}
  Plan: {type: Sail, Knots: 4, Then: [Sail, {Sail: 6}]}
  Marker: Buoy.prefab
)");
    const Ptr<Chart> chart = content.Load<Chart>("Reef");
    EXPECT_EQ(chart->Water, Tide::Rising);
    EXPECT_EQ(chart->Ink, Color(1, 0, 0, 0.5f));
    // The curve is straight between its keys: a quarter of the way from (0, 0) to (2, 4) gives 1.
    EXPECT_FLOAT_EQ(chart->Swell.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(chart->Swell.Evaluate(2.5f), 4);
    // A single number fills all three axes, and axes missing from a map become zero.
    EXPECT_EQ(chart->Buoys, (std::vector<Vector3>{{1, 2, 3}, {4, 4, 4}, {0, 5, 0}}));
    EXPECT_EQ(chart->Year, 1900);
    EXPECT_EQ(chart->Loads.at(Tide::Low).Amount, 3);
    EXPECT_EQ(chart->Loads.at(Tide::High).Goods, "tar");
    // Quotes decide the type in free-form data: "7" stays text, while 7 is a number.
    EXPECT_EQ(chart->Notes, Data(Data::Map{{"deep", true}, {"code", "7"}, {"fathoms", 7}}));
    EXPECT_EQ(chart->Next->Depth, -2);
    // The inner chart is declared in place and names Reef again, which closes a cycle back to the
    // outer one.
    EXPECT_EQ(chart->Next->Next, chart);
    EXPECT_EQ(chart->Plan.As<Sail>()->Knots, 4);
    // A map with a type name as its one key creates that type, and the bare value 6 goes to Knots.
    EXPECT_EQ(chart->Plan->Then.at(1).As<Sail>()->Knots, 6);
    EXPECT_EQ(chart->Marker->Name, "Buoy");
    chart->Next = nullptr; // They own each other.
}

TEST_F(Values, TextsComeFromYamlFilesOrJson)
{
    const BakedContent content;
    // The file entry below finds tale.txt beside its YAML file, in dock.
    content.Write("dock/tale.txt", "Once\n");
    content.Write("dock/notes.yaml", R"(
text Tale.txt: {file: tale.txt}
text Conf.json: {json: {path: "$${root}/a", sizes: [1, 2.5], on: true}}
file Config/plain.bytes: raw
)");
    // Bundles can be opened only once the bake has written them, so a failed bake ends the test
    // here.
    ASSERT_THAT(content.Bake().Errors, testing::IsEmpty());
    content.OpenAllBundles();
    EXPECT_EQ(content.Load<TextAsset>("Tale")->Text, "Once\n");
    // The doubled dollar sign keeps ${root} from being read as a parameter, and the keys stay in
    // the order written.
    EXPECT_EQ(content.Load<TextAsset>("Conf")->Text, R"({"path":"${root}/a","sizes":[1,2.5],"on":true})");
    // A file entry ends up as a plain file in the output, readable without opening a bundle.
    EXPECT_EQ(File::ReadText(content.PathOf("Config/plain.bytes")), "raw");
}

TEST_F(Values, EveryMistakeNamesFileAndLine)
{
    // Pairs of a snippet and part of its message. Most messages begin with the line at fault,
    // counted from 1; snippets with a leading line break show that blank lines count too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"template A:\n  Shp:", "2: unknown Component type 'Shp'"},
        {"template A:\n  Ship:\n    Titel: x", "3: Ship has no field 'Titel'; it has Enabled, Title"},
        {"template A:\n  Ship:\n    Map: Reef", "3: unknown Chart 'Reef'"},
        {"template A:\n  /B:\n  Ship: {Escort: B}", "3: the node B has no Ship"},
        {"template A:\n  Ship: {Mast: C}", "2: there is no node 'C'"},
        {"template A:\n  /B:\n    colour: red", "3: unknown key 'colour'"},
        {"template A:\n  anchor: middle", "2: 'middle' is not one of center"},
        {"template A:\n  use: Missing", "2: unknown piece 'Missing'"},
        {"template A:\n  /B:\n  /B:", "3: the key '/B' is given twice"},
        {"template A:\n  tag: [", "malformed YAML"},
        {"piece P:\n  /Inner: {use: P}\ntemplate A: {use: P}", ": a piece uses itself (in A, "},
        {"constants: {a: $b, b: $a}\nChart A: $a", "1: the constant 'a' is defined by itself"},
        {"Chart A:\n  Depth: $deep", "2: unknown constant or parameter '$deep'"},
        {"Chart A:\n  Depth: 40000", "2: the value 40000 is out of range"},
        {"Chart A:\n  Water: Ebb", "2: 'Ebb' is not one of Low, Slack, Rising, High"},
        {"Chart A:\n  Plan: Order", "2: Order is abstract"},
        {"Chart A:\n  Loads:\n    Low: [tar, -1]", "3: Cargo: the amount is negative"},
        {"Chart A:\nChart a:", "2: a.asset is already declared at"},
        {"Chart X/A:\nChart Y/A:\nChart B: {Next: A}", "3: 'A' could be X/A.asset or Y/A.asset"},
        {"\nChrt A:", "2: 'Chrt' is neither a kind of asset nor"},
        {"\nfile ../escape: x", "2: cannot put ../escape"},
        {"\nsprite a: x", "2: the emoji font has no glyph for 'x'"},
        {"mesh A:\n  - {cube: 1}", "2: a shape needs"},
        {"material A:\n  Shader: Q7/Missing", "2: unknown shader 'Q7/Missing'"},
    };
    const BakedContent content;
    for (const auto& [yaml, message] : cases) {
        // Each round overwrites the same file, so the previous mistake is gone. ElementsAre with
        // one matcher also demands that a mistake yields exactly one error, with no others
        // following from it.
        content.Write("dock/bad.yaml", yaml);
        EXPECT_THAT(content.Bake().Errors, ElementsAre(AllOf(HasSubstr("dock/bad.yaml:"), HasSubstr(message)))) << yaml;
    }
}

} // namespace
} // namespace baker

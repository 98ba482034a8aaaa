#include "namecheck/RunCheck.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/Format.h"
#include "base/text/FormatError.h"
#include "base/text/Strings.h"
#include "core/RegisterTypes.h"
#include "engine/RegisterTypes.h"
#include "engine/assets/Asset.h"
#include "engine/reflect/Reflect.h"
#include "map/RegisterTypes.h"
#include "mapgen/MapFileKind.h"
#include "namecheck/CodeNames.h"
#include "namecheck/ContentFolders.h"
#include "namecheck/KnownNames.h"
#include "namecheck/NameCheck.h"
#include "support/config/BakedTables.h"
#include "support/engine/BakedContent.h"
#include "ui/window/UIWnd.h"
#include "ui/window/WndRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <sstream>

namespace namecheck {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

/// What the names of the planted code resolve to.
constexpr std::string_view kContent = R"yaml(
folder: Assets/Q7/Res/UI/Harbour
template UIHarbour: {size: 10}
template Harbour/Berth: {size: 10}
AnimationClip Anim_HarbourOpen: {Curves: {Property: Scale, Keys: [[0, 1]]}}
SoundBank HarbourSounds: {Sounds: {bell: {Notes: 440}}}
sprite harbour_flag: {size: 8, fill: "#ffffff"}
BehaviourTree HarbourWatch: {Root: {Sequence: [{Wait: 1}, {Wait: 2}]}}
)yaml";

constexpr std::string_view kTexts = "LC_HARBOUR_TITLE: Harbour\n";

constexpr std::string_view kTables = R"yaml(
table NpcDialogue:
  1: {SceneId: 7, Avatar: 1511000001}
table Rss:
  11140000: {Displaykey: 1511000001}
)yaml";

constexpr std::string_view kDisplayKeys = "1511000001: harbour_flag\n";

/// The map's configuration and list, which give the folders that the map module builds names from, and what the
/// names built from them find.
constexpr std::string_view kMap = R"yaml(
folder: Assets/Q7/Res/Map/MapData
text mapconfig.bytes:
  json: {config_dir: Assets/Q7/Res/Map/Config/, map_list_dir: Assets/Q7/Res/Map/MapData/,
         obstacle_material: Assets/Q7/Res/Map/Config/quay.bytes}
text maplist.bytes:
  json: {maps: [{file_folder: Assets/Q7/Res/Map/MapData/Harbour, default_camera_setting: harbour}]}
text Harbour/mesh_group.asset: {json: {}}
folder: Assets/Q7/Res/Map/Config
text keep_quay_size.asset: {json: {}}
text harbour.bytes: {json: {}}
text quay.bytes: {json: {}}
)yaml";

struct UIHarbour : QEL::UI::UIWnd
{
    UIHarbour() { assetPath = "Harbour/UIHarbour"; }
};

/// Stands in for the client's settings, which give the root of the behaviour trees.
struct TreeSettings
{
    std::string AssetRootPath;
};
struct ClientSettings final : engine::Asset
{
    TreeSettings BehaviorTreeCfg;
};

/// The client's settings, and a worker's tree below their root.
constexpr std::string_view kTrees = R"yaml(
folder: Assets/Q7/Res/Config
ClientConfig ClientConfig: {BehaviorTreeCfg: {AssetRootPath: Assets/Q7/Res/BehaviorTree}}
folder: Assets/Q7/Res/BehaviorTree/Worker
BehaviourTree HarbourWork: {Root: {Wait: 1}}
)yaml";

/// Code that looks up one name of each kind, all of which the content holds. A case plants one more at `PLANTED`.
constexpr std::string_view kCode = R"cpp(
constexpr const char* kQuayFolder = "Assets/Q7/Res/Map/Config/";
constexpr int64_t kFlagKey = 1511000001;
inline constexpr std::string_view TreeNameHarbourWork = "HarbourWork";

struct BerthView : UIView
{
    BerthView() : UIView("Harbour/Harbour/Berth") {}
};

// Neither WndMgr::Show("UIInAComment") nor "LC_IN_A_COMMENT" is looked up.
void UIHarbour::Open()
{
    WndMgr::Show("UIHarbour");
    Title->SetText(LocalizationMgr::Get("LC_HARBOUR_TITLE"));
    Berth->SetText(LocalizationMgr::Get(Format("LC_HARBOUR_{0}", part)));
    m_Animation->Play("Anim_HarbourOpen");
    GameAudio::PlayEvent("bell");
    const Ptr<XCfg::NpcDialogue> line = XCfg::NpcDialogue::I().Get(1);
    Flag->Icon = 1511000001;
    const Ref<Node> berth = ResourceMgr::LoadGameObject("Assets/Q7/Res/UI/Harbour/Harbour/Berth.prefab");
    // Names built from a folder, a root or a prefix and a literal, and formats with a literal stem.
    MapModuleResourceMgr::LoadResource<KeepScaleConfig>(MapModule::configResDirectory() + "keep_quay_size.asset");
    const std::string quay = GameConfig::UIResRoot + "Harbour/Harbour/Berth.prefab";
    ResourceMgr::LoadGameObject(quay);
    MapModuleResourceMgr::Exists(mMap->dataFolder() + "/mesh_group.asset");
    ResourceMgr::LoadGameObject(Format("Assets/Q7/Res/UI/Harbour/Harbour/{0}.prefab", name));
    ResourceMgr::LoadText(kQuayFolder + name + ".bytes");
    ResourceMgr::LoadText(Concat(MapModule::configResDirectory(), "quay.bytes"));
    Ring("bell");
    // A row of the class that several tables share, and a table's row by its id.
    const Ptr<XCfg::Asset> stock = ConfigUtil::GetAssetConfig(11140000).first;
    Stock->Icon = ToDisplayKeyAssetPath(stock->Displaykey);
    XCfg::NpcDialogue::Container& lines = XCfg::NpcDialogue::I();
    Face->Icon = ToDisplayKeyAssetPath(lines.Get(1)->Avatar);
    // Arrays and lists of literals, by index and in a loop.
    constexpr std::array kBells = {"bell"};
    GameAudio::PlayEvent(kBells[0]);
    for (const char* bell : {"bell"}) {
        GameAudio::PlayEvent(bell);
    }
    PLANTED
}

// A lookup of its own, whose callers name the sound.
void UIHarbour::Ring(const std::string& sound)
{
    GameAudio::PlayEvent(sound);
}

// Functions of one name that several classes and namespaces declare, each a lookup of its own kind, told apart at
// their callers by the qualifier, the receiver's type, the scope and the kind of the argument.
struct Quay
{
    static void Call(const std::string& sound);
};
void Quay::Call(const std::string& sound)
{
    GameAudio::PlayEvent(sound);
}
void Crane::Call(const std::string& clip)
{
    m_Animation->Play(clip);
}
void Crane::Swing()
{
    Call("Anim_HarbourOpen");
}
namespace Flags {
void Raise(const Ref<Image>& image, const std::string& path, bool async)
{
    ResourceMgr::LoadSprite(path, async);
}
void Raise(const Ref<Image>& image, int key)
{
    ToDisplayKeyAssetPath(key);
}
void Raise(const Ref<Node>& node, std::string_view child, const std::string& path)
{
    ResourceMgr::LoadGameObject(path);
}
} // namespace Flags

// Another namespace's functions of one name, one of which hands its path on to another of them: that call reaches the
// one that takes a path, by the declared kind of its argument, and so is a lookup of an asset too.
namespace Signs {
void Hang(const Ref<Image>& image, const std::string& path)
{
    ResourceMgr::LoadSprite(path, true);
}
void Hang(const Ref<Image>& image, int key)
{
    ToDisplayKeyAssetPath(key);
}
void Hang(const Ref<Node>& node, std::string_view child, const std::string& path)
{
    Hang(ImageAt(node, child), path);
}
} // namespace Signs

// A function of a name that an earlier lookup has, which hands its parameter on through another lookup.
struct Bell
{
    static void Ring(const std::string& clip);
};
void Bell::Ring(const std::string& clip)
{
    Crane::Call(clip);
}

// Paths that functions build from a row's display key, with the kind of asset that their callers ask for, and names
// that functions give.
namespace Berths {
std::string ModelPath(std::int32_t id, DisplayKeyType kind)
{
    const Ptr<XCfg::NpcDialogue> row = XCfg::NpcDialogue::I().Get(id);
    return row ? ToDisplayKeyAssetPath(row->Avatar, kind) : std::string();
}
std::string IconPath(std::int32_t id)
{
    return ModelPath(id, DisplayKeyType::Icon);
}
} // namespace Berths

// A player's own call, which is the lookup already: its callers are followed as the lookup's.
void Reel::Play(const std::string& clip)
{
    m_Animation->Play(clip);
}

struct Moorings
{
    Ptr<Crane> m_Crane;
    Ptr<Ferry> m_Ferry;
    Ref<Image> m_Pennant;
    Ref<Node> m_Berth;
};

void Moorings::Raise()
{
    Quay::Call("bell");
    m_Crane->Call("Anim_HarbourOpen");
    Flags::Raise(m_Pennant, 1511000001);
    Flags::Raise(m_Pennant, "Assets/Q7/Res/UI/Harbour/Harbour/Berth.prefab");
    // The child's name stands where another function of the name takes a path, but that one takes no node.
    Flags::Raise(m_Berth, "Pennant", "Assets/Q7/Res/UI/Harbour/Harbour/Berth.prefab");
    // A receiver of a class that declares no such lookup.
    m_Ferry->Call("Ferry");
    Signs::Hang(m_Berth, "Pennant", "Assets/Q7/Res/UI/Harbour/Harbour/Berth.prefab");
    Bell::Ring("Anim_HarbourOpen");
    ResourceMgr::LoadGameObject(Berths::IconPath(1));
}
)cpp";

/// A header that declares a member of the window, the classes of what functions give, and a class's function.
constexpr std::string_view kParts = R"cpp(
class UIHarbour : public QEL::UI::UIWnd
{
    Ptr<Crane> m_Winch;
};
namespace ConfigUtil {
std::pair<Ptr<XCfg::Asset>, int> GetAssetConfig(std::int64_t id);
Ptr<XCfg::Asset> FindAsset(std::int64_t id);
} // namespace ConfigUtil
struct Winches
{
    static Ptr<Crane> Find(int id);
};
)cpp";

constexpr std::string_view kMarker = "PLANTED";

class NameCheckTest : public testing::Test
{
protected:
    void SetUp() override
    {
        engine::RegisterTypes();
        QEL::RegisterCoreTypes();
        QEL::UI::WndRegistry::Register<UIHarbour>();
        engine::Reflect<TreeSettings>("ClientBehaviorTreeCfg").Field("AssetRootPath", &TreeSettings::AssetRootPath);
        engine::Reflect<ClientSettings, engine::Asset>("ClientConfig")
            .Field("BehaviorTreeCfg", &ClientSettings::BehaviorTreeCfg);
        Content.Write("harbour/harbour.yaml", kContent);
        Content.Write("harbour/texts.yaml", kTexts);
        Content.Write("harbour/tables.yaml", kTables);
        Content.Write("harbour/displaykeys.yaml", kDisplayKeys);
        Content.Write("harbour/map.yaml", kMap);
        Content.Write("harbour/trees.yaml", kTrees);
        const baker::BakeResult baked = Content.Bake();
        ASSERT_THAT(baked.Errors, IsEmpty());
        base::Directory::Create(Root / "src/game/harbour");
        base::File::WriteText(Root / "src/game/harbour/HarbourParts.h", kParts);
        List("");
    }

    void Plant(std::string_view line) const
    {
        std::string code(kCode);
        code.replace(code.find(kMarker), kMarker.size(), line);
        base::File::WriteText(Root / "src/game/harbour/UIHarbour.cpp", code);
    }

    /// Where the planted line stands.
    static std::string PlantedPlace()
    {
        const std::string_view before = kCode.substr(0, kCode.find(kMarker));
        return base::Concat("src/game/harbour/UIHarbour.cpp:", 1 + std::ranges::count(before, '\n'));
    }

    void List(std::string_view text) const { base::File::WriteText(Root / "missing.txt", text); }

    /// The check's exit status; its faults land in `Faults`.
    int Check(bool showUnfollowed = false)
    {
        std::ostringstream report;
        std::ostringstream faults;
        CheckPlaces places{Root.Root(), Content.PathOf(""), Root / "missing.txt", /*ShowNames=*/true};
        places.ShowUnfollowed = showUnfollowed;
        const int code = RunNameCheck(places, report, faults);
        Report = report.str();
        Faults = faults.str();
        return code;
    }

    /// Each case plants a wrong name, which must fail the check with its place, and then the right one, which must
    /// pass it.
    struct WrongAndRight
    {
        std::string_view Wrong;
        std::string_view Fault;
        std::string_view Right;
    };
    void ExpectWrongFailsAndRightPasses(std::span<const WrongAndRight> cases)
    {
        for (const WrongAndRight& planted : cases) {
            SCOPED_TRACE(planted.Wrong);
            Plant(planted.Wrong);
            EXPECT_EQ(Check(), 1);
            EXPECT_THAT(Faults, HasSubstr(base::Concat(PlantedPlace(), ": ", planted.Fault, " resolves to nothing")));
            Plant(planted.Right);
            EXPECT_EQ(Check(), 0) << Faults;
        }
    }

    test::BakedTables Content;
    base::TemporaryFolder Root;
    std::string Report;
    std::string Faults;
};

TEST_F(NameCheckTest, ACheckoutWhoseNamesAllResolvePasses)
{
    Plant("");
    EXPECT_EQ(Check(), 0) << Faults;
    EXPECT_EQ(Faults, "");
    EXPECT_THAT(Report, HasSubstr("1 window (1 uses)"));
    // A key and a format that a key fits.
    EXPECT_THAT(Report, HasSubstr("2 text (2 uses)"));
    // Played, and through the crane's own function from its class, on a receiver of its class and through the bell's
    // function of a name that another lookup has.
    EXPECT_THAT(Report, HasSubstr("1 clip (4 uses)"));
    // Played, rung through a function that hands the name on, called through one of two functions of a name, and
    // taken from an array and a loop's list.
    EXPECT_THAT(Report, HasSubstr("1 sound (5 uses)"));
    // The literal and those that the code builds or the map's configuration and list name, and a worker's tree; the
    // literal's path again where a variable that holds it is looked up, and where a function of several of its name
    // takes it, directly or through another of them.
    EXPECT_THAT(Report, HasSubstr("8 asset (16 uses)"));
    EXPECT_THAT(Report, HasSubstr("1 row (1 uses)"));
    // In the code, in its constant and in the tables' rows, and where a function of several of its name takes it; and
    // the fields of the rows that share a class and of a row got by its id, held against every such row; and the
    // field that a function builds a path of, once as it stands and once with the kind that its caller asks for.
    EXPECT_THAT(Report, HasSubstr("4 displaykey (10 uses)"));
    EXPECT_THAT(Report, HasSubstr("displaykey NpcDialogue.Avatar:Icon  src/game/harbour/UIHarbour.cpp:"));
    EXPECT_THAT(Report, HasSubstr("displaykey Asset.Displaykey  src/game/harbour/UIHarbour.cpp:"));
    // The tree, the kinds of node that it makes by name, and the components of a template.
    const std::string tree = "Assets/Q7/Res/UI/Harbour/HarbourWatch.asset (bundles/harbour.ab)";
    EXPECT_THAT(Report, HasSubstr("type Sequence  " + tree));
    EXPECT_THAT(Report, HasSubstr("type Wait  " + tree));
    EXPECT_THAT(Report,
                HasSubstr("type RectTransform  Assets/Q7/Res/UI/Harbour/UIHarbour.prefab (bundles/harbour.ab)"));
    // The window's own template, and the row view's.
    EXPECT_THAT(Report, HasSubstr("2 template (2 uses)"));
}

TEST_F(NameCheckTest, ADanglingNameOfAnyKindFailsTheCheckAndIsNamedWithItsPlace)
{
    struct Case
    {
        std::string_view Planted;
        std::string_view Fault;
    };
    const Case cases[] = {
        {R"(WndMgr::Show("UIHarbourMaster");)", R"(window "UIHarbourMaster")"},
        {R"(Title->SetText(LocalizationMgr::Get("LC_HARBOUR_CLOSED"));)", R"(text "LC_HARBOUR_CLOSED")"},
        {R"(Title->SetText(LocalizationMgr::Format("LC_QUAY_{0}", 2));)", R"(text "LC_QUAY_{0}")"},
        {R"(m_Animation->Play("Anim_HarbourClose");)", R"(clip "Anim_HarbourClose")"},
        {R"(GameAudio::PlayEvent("horn");)", R"(sound "horn")"},
        {R"(R::Load<Node>("Assets/Q7/Res/UI/Harbour/Crane.prefab");)",
         R"(asset "Assets/Q7/Res/UI/Harbour/Crane.prefab")"},
        {R"(ResourceMgr::LoadText(GameConfig::ResRoot + "Config/harbour.json");)",
         R"(asset "Assets/Q7/Res/Config/harbour.json")"},
        {R"(TypeRegistry::Create<Object>("HarbourCrane");)", R"(type "HarbourCrane")"},
        {R"(XCfg::NpcDialogue::I().Get(2);)", R"(row "NpcDialogue:2")"},
        {R"(Flag->Icon = 1511000002;)", R"(displaykey "1511000002")"},
        // The key stands for an icon alone.
        {R"(ToDisplayKeyAssetPath(1511000001, DisplayKeyType::Prefab);)", R"(displaykey "1511000001:Prefab")"},
    };
    for (const Case& planted : cases) {
        SCOPED_TRACE(planted.Planted);
        Plant(planted.Planted);
        EXPECT_EQ(Check(), 1);
        EXPECT_THAT(Faults, HasSubstr(base::Concat(PlantedPlace(), ": ", planted.Fault, " resolves to nothing")));
    }
}

TEST_F(NameCheckTest, ANameBuiltFromAFolderARootOrAPrefixThatFindsNothingIsNamedWithItsPlace)
{
    struct Case
    {
        std::string_view Planted;
        std::string_view Fault;
    };
    const Case cases[] = {
        // A folder that the map's configuration gives, and a literal.
        {R"(MapModuleResourceMgr::Exists(MapModule::configResDirectory() + "keep_rail_size.asset");)",
         R"(asset "Assets/Q7/Res/Map/Config/keep_rail_size.asset")"},
        // A root of the game's configuration, kept in a variable that the lookup is given.
        {R"(const std::string crane = GameConfig::UIResRoot + "Harbour/Crane.prefab"; R::Load<Node>(crane);)",
         R"(asset "Assets/Q7/Res/UI/Harbour/Crane.prefab")"},
        // The data folder of each map that the map list names.
        {R"(MapModuleResourceMgr::LoadResource<Object>(mMap->dataFolder() + "/front_layer_mesh_group.asset");)",
         R"(asset "Assets/Q7/Res/Map/MapData/Harbour/front_layer_mesh_group.asset")"},
        // A format with a literal stem, which no asset fits.
        {R"(ResourceMgr::LoadGameObject(Format("Assets/Q7/Res/UI/Harbour/Crane/{0}.prefab", name));)",
         R"(asset "Assets/Q7/Res/UI/Harbour/Crane/{0}.prefab")"},
        // A prefix that a constant holds, a part that only the running game knows, and a literal.
        {R"(ResourceMgr::LoadText(kQuayFolder + name + ".json");)", R"(asset "Assets/Q7/Res/Map/Config/{0}.json")"},
        // Joined by a call, and built where no lookup stands.
        {R"(ResourceMgr::LoadText(Concat(GameConfig::ConfigResRoot, "quay.json"));)",
         R"(asset "Assets/Q7/Res/Config/quay.json")"},
        {R"(const std::string list = Path::Combine(MapModule::mapListDir(), "quays.bytes");)",
         R"(asset "Assets/Q7/Res/Map/MapData/quays.bytes")"},
        // A choice between two folders.
        {R"(Load(on ? GameConfig::UIResRoot + "Harbour/Bell.prefab" : GameConfig::UIResRoot + "Harbour/Berth.prefab");)",
         R"(asset "Assets/Q7/Res/UI/Harbour/Bell.prefab")"},
        // Another kind's lookup with a built name, and a display key chosen between two constants.
        {R"(GameAudio::PlayEvent("bell_" + std::string("loud"));)", R"(sound "bell_loud")"},
        {R"(ToDisplayKeyAssetPath(on ? kFlagKey : kFlagKey, DisplayKeyType::Prefab);)",
         R"(displaykey "1511000001:Prefab")"},
        // A field of a table's row, whose every key must have the kind asked for.
        {R"(ToDisplayKeyAssetPath(line->Avatar, DisplayKeyType::Prefab);)",
         R"(displaykey "NpcDialogue.Avatar:Prefab")"},
        // A function that hands its parameter on to a lookup, called with a name.
        {R"(Ring("horn");)", R"(sound "horn")"},
        // One of several functions of a name: by its qualifier, its receiver's type, and the kind of its argument.
        {R"(Quay::Call("horn");)", R"(sound "horn")"},
        {R"(Ptr<Crane> crane; crane->Call("Anim_HarbourClose");)", R"(clip "Anim_HarbourClose")"},
        {R"(Flags::Raise(m_Pennant, "Harbour/Pennant.png", true);)", R"(asset "Harbour/Pennant.png")"},
        {R"(Flags::Raise(m_Pennant, 1511000002);)", R"(displaykey "1511000002")"},
        {R"(Flags::Raise(m_Berth, "Pennant", "Harbour/Pennant.prefab");)", R"(asset "Harbour/Pennant.prefab")"},
        // A field of the rows of the tables that share a class, and of a row that the code gets by id.
        {R"(const Ptr<XCfg::Asset> owned = Owned(); ToDisplayKeyAssetPath(owned->Displaykey, DisplayKeyType::Prefab);)",
         R"(displaykey "Asset.Displaykey:Prefab")"},
        {R"(XCfg::NpcDialogue::Container& rows = Rows(); ToDisplayKeyAssetPath(rows.Get(1)->Avatar, DisplayKeyType::Prefab);)",
         R"(displaykey "NpcDialogue.Avatar:Prefab")"},
        // An element of an array of literals, by index or `at`, and the variable of a loop over a list or an array.
        {R"(constexpr std::array<std::string_view, 2> kGongs{"bell", "gong"}; GameAudio::PlayEvent(kGongs[i]);)",
         R"(sound "gong")"},
        {R"(static const std::vector<std::string> kHorns = {"horn"}; GameAudio::PlayEvent(kHorns.at(0));)",
         R"(sound "horn")"},
        {R"(for (const std::string_view bell : {"bell", "gong"}) { GameAudio::PlayEvent(bell); })", R"(sound "gong")"},
        {R"(constexpr const char* kHorns[] = {"horn", nullptr}; for (const char* horn : kHorns) { Ring(horn); })",
         R"(sound "horn")"},
        // A worker's tree, below the root that the client's settings give.
        {R"(constexpr std::string_view TreeNameHarbourRest = "HarbourRest";)",
         R"(asset "Assets/Q7/Res/BehaviorTree/Worker/HarbourRest.asset")"},
    };
    for (const Case& planted : cases) {
        SCOPED_TRACE(planted.Planted);
        Plant(planted.Planted);
        EXPECT_EQ(Check(), 1);
        EXPECT_THAT(Faults, HasSubstr(base::Concat(PlantedPlace(), ": ", planted.Fault, " resolves to nothing")));
    }
}

// A call of a function that several declare is followed as the one that its arguments' declared kinds reach, and a
// function that hands its parameter on is followed at its callers whatever other function of its name was followed
// before it.
TEST_F(NameCheckTest, APassOnFunctionIsFollowedByTheDeclaredKindsOfItsArgumentsAndWhateverElseHasItsName)
{
    const WrongAndRight cases[] = {
        // Its own call of another function of the name hands on a path, which the one that takes a display key does
        // not take.
        {R"(Signs::Hang(m_Berth, "Pennant", "Harbour/Pennant.prefab");)", R"(asset "Harbour/Pennant.prefab")",
         R"(Signs::Hang(m_Berth, "Pennant", "Assets/Q7/Res/UI/Harbour/Harbour/Berth.prefab");)"},
        // A function of the name of a lookup that an earlier round followed, with another class and kind.
        {R"(Bell::Ring("Anim_HarbourClose");)", R"(clip "Anim_HarbourClose")", R"(Bell::Ring("Anim_HarbourOpen");)"},
        // A loop over a parameter hands on each element of what its caller gives.
        {R"(RingAll({"bell", "horn"}); } void UIHarbour::RingAll(const std::vector<std::string>& sounds) { for (const std::string& sound : sounds) { GameAudio::PlayEvent(sound); })",
         R"(sound "horn")",
         R"(RingAll({"bell", "bell"}); } void UIHarbour::RingAll(const std::vector<std::string>& sounds) { for (const std::string& sound : sounds) { GameAudio::PlayEvent(sound); })"},
        // A lambda that a variable holds, called by it, whose parameter is handed on from inside a block of its own.
        {R"(const auto ring = [this](int times, const char* sound) { if (times > 0) { GameAudio::PlayEvent(sound); } }; ring(2, "horn");)",
         R"(sound "horn")",
         R"(const auto ring = [this](int times, const char* sound) { if (times > 0) { GameAudio::PlayEvent(sound); } }; ring(2, "bell");)"},
    };
    ExpectWrongFailsAndRightPasses(cases);
}

// A function that builds a path from a row's display key and asks for the kind of asset that its caller names, and a
// function whose `return` gives a name, are followed where they are called.
TEST_F(NameCheckTest, ANameThatAFunctionBuildsIsCheckedWhereItsCallerNamesItsParts)
{
    const WrongAndRight cases[] = {
        // The caller names the kind of asset that every row's key must have.
        {"} std::string Berths::MastPath(std::int32_t id) { return ModelPath(id, DisplayKeyType::Prefab);",
         R"(displaykey "NpcDialogue.Avatar:Prefab")",
         "} std::string Berths::MastPath(std::int32_t id) { return ModelPath(id, DisplayKeyType::Icon);"},
        // And one step further up the chain.
        {"} std::string Berths::KindPath(std::int32_t id, DisplayKeyType kind) { return ModelPath(id, kind); } "
         "std::string Berths::MastPath(std::int32_t id) { return KindPath(id, DisplayKeyType::Prefab);",
         R"(displaykey "NpcDialogue.Avatar:Prefab")",
         "} std::string Berths::KindPath(std::int32_t id, DisplayKeyType kind) { return ModelPath(id, kind); } "
         "std::string Berths::MastPath(std::int32_t id) { return KindPath(id, DisplayKeyType::Icon);"},
        // What a function gives, a literal, a choice or a constant, is the lookup's name.
        {R"(GameAudio::PlayEvent(Berths::BellName()); } std::string Berths::BellName() { return "horn";)",
         R"(sound "horn")",
         R"(GameAudio::PlayEvent(Berths::BellName()); } std::string Berths::BellName() { return "bell";)"},
        {R"(m_Animation->Play(Berths::Clip(on)); } const char* Berths::Clip(bool on) { return on ? "Anim_HarbourOpen" : "Anim_HarbourClose";)",
         R"(clip "Anim_HarbourClose")",
         R"(m_Animation->Play(Berths::Clip(on)); } const char* Berths::Clip(bool on) { return on ? "Anim_HarbourOpen" : "Anim_HarbourOpen";)"},
        {R"(WndMgr::Show(Berths::Window()); } std::string Berths::Window() { return std::string("UIHarbourMaster");)",
         R"(window "UIHarbourMaster")",
         R"(WndMgr::Show(Berths::Window()); } std::string Berths::Window() { return std::string("UIHarbour");)"},
        // The part that the caller hands to the function's parameter, one step up the chain.
        {R"(GameAudio::PlayEvent(Berths::Joined("ho", "rn")); } std::string Berths::Joined(std::string_view first, std::string_view rest) { return base::Concat(first, rest);)",
         R"(sound "horn")",
         R"(GameAudio::PlayEvent(Berths::Joined("be", "ll")); } std::string Berths::Joined(std::string_view first, std::string_view rest) { return base::Concat(first, rest);)"},
        // A choice whose condition compares, and whose empty branch names nothing.
        {R"(GameAudio::PlayEvent(count == 0 ? "horn" : "bell");)", R"(sound "horn")",
         R"(GameAudio::PlayEvent(count == 0 ? std::string() : "bell");)"},
    };
    ExpectWrongFailsAndRightPasses(cases);
}

// A row or a receiver whose type the line that makes it does not write, and a receiver that another header of its
// class declares, is followed by the type that the headers declare.
TEST_F(NameCheckTest, ARowOrAReceiverIsFollowedByTheTypeThatTheHeadersDeclareForIt)
{
    const WrongAndRight cases[] = {
        // An element of a structured binding of the pair that a function gives.
        {"const auto [cargo, kind] = ConfigUtil::GetAssetConfig(11140000); "
         "Cargo->Icon = ToDisplayKeyAssetPath(cargo->Displaykey, DisplayKeyType::Prefab);",
         R"(displaykey "Asset.Displaykey:Prefab")",
         "const auto [cargo, kind] = ConfigUtil::GetAssetConfig(11140000); "
         "Cargo->Icon = ToDisplayKeyAssetPath(cargo->Displaykey, DisplayKeyType::Icon);"},
        // A variable of the type that a function gives.
        {"auto cargo = ConfigUtil::FindAsset(11140000); ToDisplayKeyAssetPath(cargo->Displaykey, "
         "DisplayKeyType::Prefab);",
         R"(displaykey "Asset.Displaykey:Prefab")",
         "auto cargo = ConfigUtil::FindAsset(11140000); ToDisplayKeyAssetPath(cargo->Displaykey, "
         "DisplayKeyType::Icon);"},
        // A receiver of that type, one held by a pointer to a constant, and a member that another header of the class
        // declares.
        {R"(auto winch = Winches::Find(1); winch->Call("Anim_HarbourClose");)", R"(clip "Anim_HarbourClose")",
         R"(auto winch = Winches::Find(1); winch->Call("Anim_HarbourOpen");)"},
        {R"(const std::shared_ptr<const Crane> winch = Winch(); winch->Call("Anim_HarbourClose");)",
         R"(clip "Anim_HarbourClose")",
         R"(const std::shared_ptr<const Crane> winch = Winch(); winch->Call("Anim_HarbourOpen");)"},
        {R"(m_Winch->Call("Anim_HarbourClose");)", R"(clip "Anim_HarbourClose")",
         R"(m_Winch->Call("Anim_HarbourOpen");)"},
    };
    ExpectWrongFailsAndRightPasses(cases);
}

TEST_F(NameCheckTest, TheContentsOwnNamesAreCheckedToo)
{
    Plant("");
    Content.Write("harbour/tables.yaml", "table NpcDialogue: {1: {SceneId: 7, Avatar: 1511000003}}\n");
    Content.Write(
        "harbour/clips.yaml",
        "folder: Assets/Q7/Res/UI/Harbour\nAnimationClip Anim_HarbourHorn: {Events: [[0, AudioEvent, horn]]}\n");
    // The map's configuration names a material, and its list a camera setting, that the content lacks.
    std::string map(kMap);
    map.replace(map.find("quay.bytes}"), 10, "pier.mat");
    map.replace(map.find("setting: harbour"), 16, "setting: pier");
    Content.Write("harbour/map.yaml", map);
    ASSERT_THAT(Content.Bake().Errors, IsEmpty());
    EXPECT_EQ(Check(), 1);
    EXPECT_THAT(Faults, HasSubstr(R"(table NpcDialogue, row 1, Avatar: displaykey "1511000003" resolves to nothing)"));
    EXPECT_THAT(Faults, HasSubstr(R"(Anim_HarbourHorn.asset (bundles/harbour.ab): sound "horn" resolves to nothing)"));
    EXPECT_THAT(Faults, HasSubstr("Assets/Q7/Res/Map/MapData/mapconfig.bytes, obstacle_material: "
                                  R"(asset "Assets/Q7/Res/Map/Config/pier.mat" resolves to nothing)"));
    EXPECT_THAT(Faults, HasSubstr("Assets/Q7/Res/Map/MapData/maplist.bytes, default_camera_setting: "
                                  R"(asset "Assets/Q7/Res/Map/Config/pier.bytes" resolves to nothing)"));
}

TEST_F(NameCheckTest, TheArgumentsOfLookupsThatTheCheckCannotFollowAreListedWithTheirPlace)
{
    // A row's fields, one of them handed to a function that hands it on, and a lookup's own definition, which names
    // nothing. The function's own call of the lookup is followed through its callers.
    Plant("ResourceMgr::LoadGameObject(m_Row->Prefab); Ring(m_Row->Sound); } "
          "Ref<Node> ResourceMgr::LoadGameObject(const std::string& path) {");
    EXPECT_EQ(Check(/*showUnfollowed=*/true), 0) << Faults;
    EXPECT_THAT(Report, HasSubstr(base::Concat("unfollowed asset ", PlantedPlace(), "  m_Row->Prefab\n")));
    EXPECT_THAT(Report, HasSubstr(base::Concat("unfollowed sound ", PlantedPlace(), "  m_Row->Sound\n")));
    EXPECT_THAT(Report, HasSubstr("2 arguments of lookups that the check cannot follow"));
}

TEST_F(NameCheckTest, AnArgumentThatTheCheckCannotFollowIsListedAsTheKindThatTheFunctionItReachesLooksUp)
{
    struct Case
    {
        std::string_view Planted;
        std::string_view Listed; ///< The kind and the argument, or empty for none.
    };
    const Case cases[] = {
        // A path, handed on to the function of the name that takes one, not to the one that takes a display key.
        {R"(Signs::Hang(m_Berth, "Pennant", m_Row->Pennant);)", "asset PLACE  m_Row->Pennant"},
        // A number handed on to another class's function of a lookup's name names nothing.
        {"Wind(m_Row->Turns); } void UIHarbour::Wind(int turns) { m_List->Play(turns);", ""},
        {"Wind(m_Row->Turns); } void UIHarbour::Wind(std::string_view clip) { m_List->Play(clip);",
         "clip PLACE  m_Row->Turns"},
        // A display key's path that a function builds, whose key is checked where it is built.
        {"ResourceMgr::LoadGameObject(Berths::IconPath(m_Row->Id));", ""},
        // A function that gives what the check cannot follow.
        {"ResourceMgr::LoadGameObject(Berths::RowPath()); } std::string Berths::RowPath() { return m_Row->Path;",
         "asset PLACE  Berths::RowPath()"},
    };
    for (const Case& planted : cases) {
        SCOPED_TRACE(planted.Planted);
        Plant(planted.Planted);
        EXPECT_EQ(Check(/*showUnfollowed=*/true), 0) << Faults;
        std::vector<std::string> listed;
        for (const std::string& line : base::SplitLines(Report)) {
            if (line.starts_with("unfollowed ")) {
                listed.push_back(base::Replace(line.substr(11), PlantedPlace(), "PLACE"));
            }
        }
        EXPECT_EQ(listed, planted.Listed.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{std::string(planted.Listed)});
    }
}

TEST_F(NameCheckTest, ANameMissingOnPurposeMustBeListedWithAReasonAndStayMissing)
{
    Plant(R"(GameAudio::StopEvent("voices");)");
    List("sound voices  stops every spoken line at once\n");
    EXPECT_EQ(Check(), 0) << Faults;

    // Once the content has it, or once nothing looks it up, the entry goes.
    List("sound voices  stops every spoken line at once\nsound bell  rings\n");
    EXPECT_EQ(Check(), 1);
    EXPECT_THAT(Faults, HasSubstr(R"(missing.txt:2: sound "bell" resolves now; take it off the list)"));
    Plant("");
    List("sound voices  stops every spoken line at once\n");
    EXPECT_EQ(Check(), 1);
    EXPECT_THAT(Faults, HasSubstr(R"(missing.txt:1: sound "voices" is looked up nowhere; take it off the list)"));

    EXPECT_THROW(ReadMissingOnPurpose("sound voices\n"), base::FormatError);
    EXPECT_THROW(ReadMissingOnPurpose("noise voices  a reason\n"), base::FormatError);
}

TEST_F(NameCheckTest, OnlyWholeNamesAtTheirCallSitesAreTakenAndConstantsAreFollowed)
{
    // Defined in other headers: once, and twice with two values, which names nothing.
    const ConstantIndex everywhere =
        FindConstants({"inline constexpr int DockCrane = 1511000007;\nconstexpr const char* kTwice = \"Once\";",
                       "constexpr const char* kTwice = \"Twice\";"});
    const std::vector<NameUse> uses = FindCodeNames("Dock.cpp", R"cpp(
static constexpr const char* ShowAnim = "Anim_DockShow";
const std::string path = GameConfig::UIResRoot + std::string(kDockPath);
audio->PlayEvent("Play_" + name);                 // a prefix, which some sound must fit
Format("LC_DOCK_{0}", index);                      // a format, which some key must fit
Concat("LC_DOCK_", index);                         // the start of a key
/* WndMgr::Show("UIDockInABlock"); */
D::Log("see https://example.org/dock"); WndMgr::Hide("UIDock");
SDKAudioMgr::PlayEvent(kBeep);                      // an event, whose sound follows its prefix
m_Player->Play(DockView::kSwing);
Crane = LoadGameObject(ToDisplayKeyAssetPath(DisplayKeyID::DockCrane, DisplayKeyType::Prefab));
Sign = ToDisplayKeyAssetPath(m_SignKey);          // a member, whose first value is no constant
m_Player->Play(kTwice);
)cpp",
                                                    R"cpp(
static constexpr std::string_view kDockPath = "Dock/Dock.prefab";
constexpr const char* kBeep = "Play_dock_beep";
static constexpr const char* kSwing = "DockSwing";
int m_SignKey = 1511000009;
)cpp",
                                                    &everywhere)
                                          .Uses;
    std::vector<std::string> found;
    for (const NameUse& use : uses) {
        found.push_back(base::Concat(KindWord(use.Kind), " ", use.Name, " ", use.Where));
    }
    EXPECT_THAT(found, testing::UnorderedElementsAre(
                           "clip Anim_DockShow Dock.cpp:2", "asset Assets/Q7/Res/UI/Dock/Dock.prefab Dock.cpp:3",
                           "sound Play_{0} Dock.cpp:4", "text LC_DOCK_{0} Dock.cpp:5", "window UIDock Dock.cpp:8",
                           "sound dock_beep Dock.cpp:9", "clip DockSwing Dock.cpp:10",
                           "displaykey 1511000007:Prefab Dock.cpp:11"));
}

// The sample world's own content, whose data file and the files beside it name the models, materials and templates
// of its layers. Each case renames an asset of the content that one file names, which then names nothing.
TEST(NameCheckMapFileTest, WhatAMapsFilesNameIsCheckedAndAMissingOneIsNamedWithTheFileAndTheField)
{
    struct Case
    {
        std::string_view File;               ///< Of the content.
        std::string_view Renamed;            ///< Its entry, renamed with a "_gone".
        std::vector<std::string_view> Named; ///< The map's files that name it, each with the field.
        std::string_view Asset;
    };
    const std::string world = "Assets/Q7/Res/Map/MapData/SampleWorld/";
    const Case cases[] = {
        {"map/overlays.yaml",
         "material fog_selection",
         {"mapData1.bytes, fog selection material"},
         "Assets/Q7/Res/Map/Fog/fog_selection.mat"},
        {"map/ground.yaml",
         "model sand_3",
         {"mapData1.bytes, ground tile", "mapData1.bytes, ground layer tile"},
         "Assets/Q7/Res/Map/Ground/sand_3.prefab"},
        {"map/ground.yaml",
         "model shallows_2x2",
         {"mapData1.bytes, varying ground tile"},
         "Assets/Q7/Res/Map/Ground/shallows_2x2.prefab"},
        {"map/front.yaml",
         "model city_2_lod1",
         {"mapData1.bytes, model template", "OptimizedTiles/OptimizedTileData1.bytes, front tile template"},
         "Assets/Q7/Res/Map/Models/city_2_lod1.prefab"},
        {"map/decorations.yaml",
         "model deco_reef",
         {"BigTiles/GridModelLayer2Header.bytes, decoration template"},
         "Assets/Q7/Res/Map/Models/deco_reef.prefab"},
        {"map/decorations.yaml",
         "model deco_buoy",
         {"BorderBigTiles/DecorationBorderLayerHeader.bytes, border template"},
         "Assets/Q7/Res/Map/Models/deco_buoy.prefab"},
        {"map/overlays.yaml",
         "model current_lane",
         {"Splines.bytes, spline"},
         "Assets/Q7/Res/Map/Splines/current_lane.prefab"},
        {"map/front.yaml",
         "model grass",
         {"DetailSprites1.bytes, detail sprite"},
         "Assets/Q7/Res/Map/Sprites/grass.prefab"},
    };
    engine::RegisterTypes();
    QEL::Map::RegisterTypes();
    test::BakedContent content;
    content.CopyRealFolder("engine");
    content.CopyRealFolder("map");
    for (const Case& planted : cases) {
        const std::string file = base::Path::Combine(content.Options().ContentFolder, std::string(planted.File));
        std::string text = base::File::ReadText(file);
        const std::string entry = base::Concat(planted.Renamed, ":");
        ASSERT_NE(text.find(entry), std::string::npos) << entry;
        text.replace(text.find(entry), entry.size(), base::Concat(planted.Renamed, "_gone:"));
        base::File::WriteText(file, text);
    }
    baker::Baker baker(content.Options());
    baker.AddKind(mapgen::MapFileKind());
    baker.AddKind(mapgen::MapModelKind());
    ASSERT_THAT(baker.Run().Errors, IsEmpty());

    const std::vector<BakedAsset> assets = ReadBakedAssets(content.PathOf(""));
    KnownNames known(content.PathOf(""), assets);
    const std::vector<NameUse> uses = FindMapConfigNames(assets);
    const CheckResult result = CheckNames(uses, known, {}, "missing.txt");
    // A file names an asset once for each of its templates that has it.
    std::set<std::string> expected;
    for (const Case& planted : cases) {
        for (const std::string_view named : planted.Named) {
            expected.insert(base::Concat(world, named, ": asset \"", planted.Asset, "\" resolves to nothing"));
        }
    }
    EXPECT_EQ(std::set<std::string>(result.Faults.begin(), result.Faults.end()), expected);
    // The rest of what they name resolves: the data file's models, and its territories' templates and materials
    // among them, and the children of its tiles.
    for (const std::string_view field :
         {"model template", "territory", "territory material", "fog tile", "tile child", "ground layer tile"}) {
        EXPECT_TRUE(std::ranges::any_of(uses, [&](const NameUse& use) {
            return use.Where == base::Concat(world, "mapData1.bytes, ", field);
        })) << field;
    }
}

} // namespace
} // namespace namecheck

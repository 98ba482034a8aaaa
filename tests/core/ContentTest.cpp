/*
 * Bakes small YAML features into content and checks what the running game then reads from it:
 * texts, display keys, quality settings and vibration schemes. A test writes its source files,
 * calls Bake, looks at the errors, and only then opens the bundles or reads the baked files, since
 * these come from the bake. Faulty sources are checked through the list of errors, which goes on
 * past the first fault. Singleton configs have to be placed in the resources under their own path
 * before the code that looks them up can find them.
 */
#include "base/bytes/ByteReader.h"
#include "base/files/File.h"
#include "core/localization/LocalizationMgr.h"
#include "core/quality/GameQuality.h"
#include "core/quality/QualityConfig.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/singleton/SingletonConfig.h"
#include "core/vibration/VibrationManager.h"
#include "engine/platform/Preferences.h"
#include "support/core/CoreTest.h"
#include "support/engine/BakedContent.h"

#include <gmock/gmock.h>

namespace QEL {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Reads a language file as the documented layout says, apart from the code that wrote it.
LanguageTable::EncodedTexts ReadLanguageFile(const std::string& path)
{
    const Bytes file = File::ReadBytes(path);
    ByteReader reader(file);
    // The first four bytes are passed over; the number of entries follows them.
    reader.Skip(4);
    LanguageTable::EncodedTexts texts;
    for (int count = reader.ReadInt32(); count > 0; --count) {
        // The stored length is twice the number that ReadText takes.
        const std::string key = reader.ReadText(reader.ReadVarUInt() / 2);
        // The stored number is an offset from the start of the file. No length is stored with it,
        // so the bytes are taken up to the end of the file and run on past this one text.
        texts[key] = Bytes(file.begin() + reader.ReadInt32(), file.end());
    }
    return texts;
}

class CoreContent : public test::CoreTest
{
protected:
    // Loads a baked asset and registers it where SingletonConfig looks for its type. Call it after
    // a successful Bake, as the bundles are opened here.
    template <class T>
    void Offer(const std::string& name)
    {
        Content.OpenAllBundles();
        Resources->Add(SingletonConfig<T>::AssetPath(), Content.Load<T>(name));
    }

    test::BakedContent Content;
};

TEST_F(CoreContent, FeaturesShareOneFilePerLanguageWithEnglishForTheUntranslated)
{
    Content.Write("dock/texts.yaml", "LC_DOCK: {en: Dock, cn: 码头}\nLC_ROPE: Rope");
    // The pattern expands into LC_ROOM_1 and LC_ROOM_2, with the number put into the text too. It
    // has no cn text, so cn falls back to "Room 2".
    Content.Write("hut/rooms.texts.yaml", "LC_ROOM_${i}: {each: {i: [1, 2]}, en: 'Room ${i}'}");
    ASSERT_THAT(Content.Bake().Errors, IsEmpty());
    LocalizationMgr::I18NLoadHook = [this](const std::string& name) { return ReadLanguageFile(Content.PathOf(name)); };

    EXPECT_EQ(LocalizationMgr::Get("LC_DOCK", "cn"), "码头");
    EXPECT_EQ(LocalizationMgr::Get("LC_ROOM_2", "cn"), "Room 2");
    // A bare string without languages has to be found in all the open ones.
    for (const std::string& language : LocalizationSettings().OpenLanguages) {
        EXPECT_EQ(LocalizationMgr::Get("LC_ROPE", language), "Rope") << language;
    }
}

TEST_F(CoreContent, FaultyTextsAreReportedWithTheirLines)
{
    Content.Write("a/texts.yaml", "LC_A: A");
    Content.Write("b/texts.yaml", "LC_A: B\nLC_B: {cn: 乙}\nLC_C: {en: C, xx: C}");
    // The repeated key names both places. A text without en is an error because the other
    // languages fall back on it, and xx is no known language.
    EXPECT_THAT(Content.Bake().Errors, ElementsAre(AllOf(HasSubstr("b/texts.yaml:1"), HasSubstr("a/texts.yaml:1")),
                                                   HasSubstr("LC_B lacks the language en"), HasSubstr("xx")));
}

TEST_F(CoreContent, AnUndeclaredTextKeyInATemplateIsReported)
{
    Content.Write("a/texts.yaml", "LC_A: A");
    Content.Write("a/a.yaml", "template A:\n  CommonProperty:\n    Properties: {a: LC_A, b: LC_B, c: LC_PREFIX_}");
    // LC_A is declared, and LC_PREFIX_ passes although nothing declares it; only LC_B is reported,
    // with the line it stands on.
    EXPECT_THAT(Content.Bake().Errors, ElementsAre(HasSubstr("a.yaml:3: unknown text key 'LC_B'")));
}

TEST_F(CoreContent, DisplayKeysOfAllFeaturesLeadToFullPaths)
{
    Content.Write("a/a.yaml", "folder: Assets/A\nsprite hut: {size: 4}\ntemplate Hut: {}");
    Content.Write("a/displaykeys.yaml", "1: hut");
    // Feature b names assets of feature a, so names are resolved across features.
    Content.Write("b/displaykeys.yaml", "2: {Image: hut, Prefab: Hut}");
    ASSERT_THAT(Content.Bake().Errors, IsEmpty());
    Offer<DisplayKeyMap>("DisplayKeyMap");

    EXPECT_EQ(ToDisplayKeyAssetPath(1), "Assets/A/hut.png");
    EXPECT_EQ(ToDisplayKeyAssetPath(2, DisplayKeyType::Prefab), "Assets/A/Hut.prefab");
    // Three ways to find nothing give an empty path but different messages: an entry without that
    // type, a number that is no type, and a key without an entry.
    EXPECT_EQ(ToDisplayKeyAssetPath(2, DisplayKeyType::Icon), "");
    EXPECT_EQ(Log.Count("[DisplayKey] path is empty! (key:2 type:Icon)"), 1);
    EXPECT_EQ(ToDisplayKeyAssetPath(2, static_cast<DisplayKeyType>(1)), "");
    EXPECT_EQ(Log.Count("[DisplayKey] DisplayKeyType 1 not found!"), 1);
    test::ExpectError("[DisplayKey] key 3  Image not found!");
    EXPECT_EQ(ToDisplayKeyAssetPath(3, DisplayKeyType::Image), "");

    Content.Write("c/displaykeys.yaml", "1: hut\n3: shed\nfour: hut");
    // A key taken by another feature, an asset that does not exist and a key that is no number are
    // reported together in one bake.
    EXPECT_THAT(Content.Bake().Errors,
                ElementsAre(HasSubstr("already declared"), HasSubstr("'shed'"), HasSubstr("whole number")));
}

TEST_F(CoreContent, QualityFollowsTheDeviceUntilThePlayerChooses)
{
    Content.CopyRealFolder("core");
    ASSERT_THAT(Content.Bake().Errors, IsEmpty());
    Offer<QualityConfig>("QualityConfig");
    GameQuality::RateDevice = [] { return GameQuality::DeviceRating{RenderQuality::LowQuality, 0x202}; };
    std::vector<std::pair<RenderQuality, RenderQuality>> changes;
    // Heard while the test lasts, as the list outlives it.
    const Ptr<Object> listener = New<Object>();
    GameQuality::QualityChanged().Add(listener,
                                      [&](RenderQuality from, RenderQuality to) { changes.emplace_back(from, to); });

    EXPECT_EQ(GameQuality::Quality(), RenderQuality::LowQuality);
    EXPECT_EQ(GameQuality::Variant(), "Low");

    // The second call sets what is already set and must not be announced, so one change is
    // recorded.
    GameQuality::SetQuality(RenderQuality::MediumQuality);
    GameQuality::SetQuality(RenderQuality::MediumQuality);
    EXPECT_THAT(changes, ElementsAre(std::pair(RenderQuality::LowQuality, RenderQuality::MediumQuality)));

    // With false the choice is not stored. After the preferences are read again, Init therefore
    // comes back to Medium, the last stored choice.
    GameQuality::SetQuality(RenderQuality::HighQuality, false);
    Preferences::Reload();
    GameQuality::Init();
    EXPECT_EQ(GameQuality::Quality(), RenderQuality::MediumQuality);
    EXPECT_EQ(GameQuality::Variant(), "Medium");
}

TEST_F(CoreContent, AVibrationSchemeReachesTheMotorAsAWaveform)
{
    Content.Write("a/a.yaml", "VibrationScheme Swell:\n  DefaultAction:\n"
                              "    WaveVibrateAction: {Duration: 0.1, Amplitude: 0.5, Curve: [[0, 0], [1, 1]]}");
    ASSERT_THAT(Content.Bake().Errors, IsEmpty());
    Content.OpenAllBundles();
    std::vector<float> strengths;
    // Heard while the test lasts, as the motor's list outlives it.
    const Ptr<Object> motor = New<Object>();
    VibrationManager::Motor().Add(motor, [&](const VibrationManager::Waveform& wave) { strengths = wave.Strengths; });

    // A null scheme must be let through quietly and not prevent the next one from playing.
    VibrationManager::PlayScheme(nullptr);
    VibrationManager::PlayScheme(Content.Load<VibrationScheme>("Swell"));
    // The curve is sampled in the middle of two equal steps and scaled by the amplitude: 0.25 x
    // 0.5 = 0.125 and 0.75 x 0.5 = 0.375.
    EXPECT_THAT(strengths, ElementsAre(testing::FloatEq(0.125f), testing::FloatEq(0.375f)));
}

} // namespace
} // namespace QEL

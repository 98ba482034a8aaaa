/*
 * Drives the city's weather and hour from outside the client, by a message from the sandbox city
 * or a command typed into the GM panel, and reads the outcome back from the scene, the water, the
 * audio, the lens and the HUD. The scene helpers look the tagged "Weather" node up anew on each
 * call and treat a missing piece as "not yet", so they can be polled by PlayUntil. The hour test
 * enters through EnterDebugCity, since RunGm needs the GM panel; the other two use EnterCity and
 * ServerWeather.
 */
#include "core/settings/ClientSettings.h"
#include "devtools/gm/GmSystem.h"
#include "devtools/uxml/UxmlUIManager.h"
#include "engine/audio/Audio.h"
#include "engine/document/Controls.h"
#include "engine/host/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Volume.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/BgmAudioModule.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/WeatherBase.h"
#include "game/weather/WeatherModule.h"
#include "game/weather/WeatherSeason.h"
#include "game/weather/WeatherThunder.h"
#include "protocol/messages/player.h"
#include "sandbox/city/City.h"
#include "script/settings/ModuleSwitch.h"
#include "support/play/CityPlayTest.h"
#include "support/play/GmPanelText.h"
#include "water/buoyancy/HV_Buoyancy.h"
#include "water/system/WaterSystem.h"

namespace test {
namespace {

using Q7::ScriptCore::SwitchKey;
using Q7::ScriptGame::Weather::DayNightModule;
using Q7::ScriptGame::Weather::WeatherModule;
using QEL::Gm::Runtime::GmSystem;
using WeatherType = Q7::ScriptGame::WeatherUtils::WeatherType;

/// The city's weather and hour, as the server and the GM panel set them.
class WeatherPlay : public CityPlayTest
{
protected:
    /// With the GM panel, as a debug build has it.
    void EnterDebugCity()
    {
        // Both settings come before Boot, so that the client already finds them when it starts.
        QEL::ClientSettings::Current().IsDebug = true;
        Q7::ScriptCore::ModuleSwitch::Set(SwitchKey::GmSystemEnable, true);
        Boot();
        // The HUD is awaited along with the city, since being in the city does not by itself say
        // that the window is shown.
        PlayUntil([&] { return IsInCity() && Player.IsShown("UIHud"); }, 60);
        PlayFor(1);
    }

    // Sends the number as it stands: the tests pass 5 and wait for Storm, or 1 and wait for
    // Normal. Nothing here waits for the client, so callers follow it with PlayUntil.
    void ServerWeather(int weather)
    {
        OnCity([weather](sandbox::City& city) {
            cspb::WeatherNtf ntf;
            ntf.weather = weather;
            city.Send(ntf);
        });
    }

    // Null as long as the node, its child or the component is missing.
    static base::Ref<Q7::ScriptGame::WeatherSeason> Season()
    {
        const base::Ref<engine::Node> sun = engine::SceneManager::FindWithTag("Weather");
        const base::Ref<engine::Node> season = sun ? sun->Find("Season") : nullptr;
        return season ? season->GetComponent<Q7::ScriptGame::WeatherSeason>() : nullptr;
    }

    // True only once a fade is over: the current object has the type and no next object is left.
    // In the middle of a fade it is false for the old weather and the new one alike.
    static bool Shows(WeatherType weather)
    {
        const auto season = Season();
        return season && season->CurrentWeatherObject() && season->CurrentWeatherObject()->WeatherType == weather &&
               !season->NextWeatherObject();
    }

    // One running bolt is enough, and a bolt whose node or component is missing counts as not
    // running.
    static bool IsFlashing()
    {
        const base::Ref<engine::Node> sun = engine::SceneManager::FindWithTag("Weather");
        for (const char* bolt : {"Season/Storm/Bolt1", "Season/Storm/Bolt2"}) {
            const base::Ref<engine::Node> node = sun ? sun->Find(bolt) : nullptr;
            const auto thunder = node ? node->GetComponent<Q7::ScriptGame::WeatherThunder>() : nullptr;
            if (thunder && thunder->Running) {
                return true;
            }
        }
        return false;
    }

    /// The storm's rain drops that fall over the sea inside the picture.
    static int DropsInSight()
    {
        const base::Ref<engine::Node> sun = engine::SceneManager::FindWithTag("Weather");
        const base::Ref<engine::Node> drops = sun ? sun->Find("Season/Storm/Drops") : nullptr;
        const auto rain = drops ? drops->GetComponent<engine::ParticleSystem>() : nullptr;
        const base::Ref<engine::Camera> camera = engine::Camera::Main();
        // Zero instead of a crash without rain or a camera, so the caller's lower bound fails with
        // a readable number.
        if (!rain || !camera) {
            return 0;
        }
        int seen = 0;
        for (const engine::Particle& drop : rain->Particles()) {
            const base::Vector3 screen = camera->WorldToScreenPoint(drop.Position);
            // The depth test comes on top of the picture's bounds because a point behind the
            // camera can project to x and y inside them. The right and upper bounds are exclusive:
            // in a picture 1920 wide, x = 1919.5 counts and x = 1920 does not.
            seen += drop.Position.y > 0 && screen.z > 0 && screen.x >= 0 && screen.x < engine::Screen::Width() &&
                            screen.y >= 0 && screen.y < engine::Screen::Height()
                        ? 1
                        : 0;
        }
        return seen;
    }

    // Reads the state that the music was switched to; it tells which music is chosen, not that a
    // sound is heard.
    static std::string Music() { return engine::Audio::GetState(Q7::ScriptGame::Audio::BgmAudioModule::kMusicState); }

    static engine::document::VisualElement& Document() { return GmDocument(); }

    static base::Ptr<engine::document::VisualElement> Shown(engine::document::VisualElement& root,
                                                            const std::string& text)
    {
        return ShownText(root, text);
    }

    // A failed ASSERT leaves only this function, as gtest defines it, and the caller goes on to
    // its own checks.
    void TapText(const std::string& text)
    {
        const base::Ptr<engine::document::VisualElement> element = Shown(Document(), text);
        ASSERT_TRUE(element) << "nothing shows " << text;
        Player.Tap(element->GetNode());
        PlayFor(0.5);
    }

    /// The title of a command of the panel.
    static base::Ptr<engine::document::VisualElement> Titled(engine::document::VisualElement& root,
                                                             const std::string& text)
    {
        // Walks depth first and never tests `root` itself. Name and text must both match, so
        // another label with the same words, such as a group's, is passed over.
        for (const base::Ptr<engine::document::VisualElement>& child : root.Children()) {
            const auto label = child.As<engine::document::Label>();
            if (label && child->Name() == "m_title" && label->GetText() == text) {
                return child;
            }
            if (base::Ptr<engine::document::VisualElement> found = Titled(*child, text)) {
                return found;
            }
        }
        return nullptr;
    }

    /// The first element of that name below `root`.
    static base::Ptr<engine::document::VisualElement> Named(engine::document::VisualElement& root,
                                                            const std::string& name)
    {
        // A child's whole subtree is searched before its next sibling, so "first" means document
        // order, not the nearest level.
        for (const base::Ptr<engine::document::VisualElement>& child : root.Children()) {
            if (child->Name() == name) {
                return child;
            }
            if (base::Ptr<engine::document::VisualElement> found = Named(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    // The same walk by type instead of name: As gives null for an element of another type, and the
    // search goes on below it.
    template <class T>
    static base::Ptr<T> FirstBelow(engine::document::VisualElement& root)
    {
        for (const base::Ptr<engine::document::VisualElement>& child : root.Children()) {
            if (const auto found = child.As<T>()) {
                return found;
            }
            if (const auto found = FirstBelow<T>(*child)) {
                return found;
            }
        }
        return nullptr;
    }

    /// Runs the first command of a group of the GM panel that shows its field in the panel: the group, the field's
    /// value, and the command's button.
    void RunGm(const std::string& group, const std::string& command, const std::string& value)
    {
        // The panel's document lays itself out as it is drawn.
        Screenshot("weather-gm-strip");
        Player.Tap(Document().Q("m_keyInfoBox")->GetNode());
        PlayFor(0.5);
        TapText(group);
        // The title is the anchor: the field list is searched below the title's parent, and the
        // button below the parent of that list. This keeps the search near the chosen command, as
        // the names m_paraList and m_surBtn do not tell which command they belong to.
        const base::Ptr<engine::document::VisualElement> title = Titled(Document(), command);
        ASSERT_TRUE(title && title->Parent()) << "no command " << command;
        const base::Ptr<engine::document::VisualElement> fields = Named(*title->Parent(), "m_paraList");
        ASSERT_TRUE(fields);
        const auto field = FirstBelow<engine::document::TextField>(*fields);
        ASSERT_TRUE(field);
        // Sets the text directly, without key presses, and only in the first text field; further
        // fields of a command would keep what they hold.
        field->SetValue(value);
        const base::Ptr<engine::document::VisualElement> run = Named(*fields->Parent(), "m_surBtn");
        ASSERT_TRUE(run);
        Player.Tap(run->GetNode());
        PlayFor(0.5);
        // Closing the panel lets the next call begin with the same tap on m_keyInfoBox, and keeps
        // the panel out of the pictures taken afterwards.
        GmSystem::I().CloseGmPanel();
        PlayFor(0.5);
    }
};

TEST_F(WeatherPlay, TheServersThunderstormFadesInWithLightningWavesAndItsMusicAndClearsAgain)
{
    EnterCity();
    ASSERT_TRUE(Shows(WeatherType::Normal));
    // Read before the message goes out, because the storm overwrites this shared value.
    const float calmWind = HVN::WaterSystem::WeatherWindSpeed;
    ServerWeather(5);
    // The module names the new weather while the scene is still fading. Therefore Shows is
    // expected false 1.5 after this point and true after 2 more, at 3.5.
    PlayUntil([] { return WeatherModule::I().CurrentWeather == WeatherType::Storm; }, 5);
    PlayFor(1.5);
    EXPECT_FALSE(Shows(WeatherType::Storm)) << "halfway through the fade";
    PlayFor(2);
    EXPECT_TRUE(Shows(WeatherType::Storm));
    EXPECT_TRUE(HVN::HV_Buoyancy::IsStorm);
    EXPECT_GT(HVN::WaterSystem::WeatherWindSpeed, calmWind) << "the storm raises the waves";
    EXPECT_EQ(Music(), "rain_hi");
    EXPECT_GT(DropsInSight(), 30) << "the rain falls from the sky over the city, whatever the hour turns the sun to";
    // The bolts do not run all the time, so a flash is awaited and the picture is taken at once,
    // while it runs.
    PlayUntil([] { return IsFlashing(); }, 15);
    Screenshot("weather-storm-lightning");

    ServerWeather(1);
    // Waits for the scene and not for the module, so that the storm flag and the wind are read
    // after the fade.
    PlayUntil([] { return Shows(WeatherType::Normal); }, 10);
    EXPECT_FALSE(HVN::HV_Buoyancy::IsStorm);
    EXPECT_LT(HVN::WaterSystem::WeatherWindSpeed, 8);
    PlayFor(2);
    Screenshot("weather-clear-again");
}

TEST_F(WeatherPlay, TheStormRunsWaterOverTheLensAndTheClearSkyDriesIt)
{
    EnterCity();
    const base::Ref<engine::Camera> camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    const base::Ref<engine::Node> weather = engine::SceneManager::FindWithTag("Weather");
    ASSERT_TRUE(weather);
    const base::Ref<engine::Volume> lens = weather->Find("ScreenWater")->GetComponent<engine::Volume>();
    ASSERT_TRUE(lens);
    // With post-processing off, the wet and the dry picture below would not differ by the lens.
    EXPECT_TRUE(camera->RenderPostProcessing);
    // Asks the profile in use on each call; a profile without the screen water counts as dry.
    const auto isWet = [&] {
        const base::Ptr<engine::ScreenWater> water = lens->ProfileInUse()->TryGet<engine::ScreenWater>();
        return water && water->Enable;
    };
    EXPECT_FALSE(isWet());

    ServerWeather(5);
    PlayUntil([] { return Shows(WeatherType::Storm); }, 10);
    EXPECT_TRUE(isWet()) << "the storm's rain switches it on";
    // No time is played between the two pictures, so the lens accounts for the difference and not
    // moving rain or waves.
    const auto wet = Pictures.Save("weather-storm-screen-water");
    // The same moment through a dry lens.
    camera->RenderPostProcessing = false;
    const auto dry = Pictures.Save("weather-storm-dry-lens");
    // Switched on again so that the last screenshot shows the clear sky through the same
    // post-processing as before.
    camera->RenderPostProcessing = true;
    int changed = 0;
    for (int y = 0; y < wet->Height(); y += 2) {
        for (int x = 0; x < wet->Width(); x += 2) {
            const base::Color32 a = wet->GetPixel(x, y);
            const base::Color32 b = dry->GetPixel(x, y);
            // The three channel differences are added up: 10 + 10 + 5 = 25 counts as changed, 8 +
            // 8 + 8 = 24 does not.
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24 ? 1 : 0;
        }
    }
    // Steps of two in both directions visit a quarter of the pixels, and one in fifty of those
    // must differ. A picture of 1000 by 500 gives 125000 samples, so more than 2500 have to
    // change.
    EXPECT_GT(changed, wet->Width() * wet->Height() / 4 / 50) << "drops run over the picture";

    ServerWeather(1);
    PlayUntil([] { return Shows(WeatherType::Normal); }, 10);
    EXPECT_FALSE(isWet()) << "the clear sky switches it off";
    Screenshot("weather-clear-dry-lens");
}

TEST_F(WeatherPlay, TheGmHourOfTwentyDarkensTheCityAndTheHudClockFollows)
{
    EnterDebugCity();
    // The resource bar's wood plate, beside its icon, and the band under the bar.
    const auto hudPixels = [&] {
        // Both colours come from one picture and thus from one frame. A plate at x 100, y 600 with
        // height 40 is sampled at (104, 620), and the band at (104, 594).
        const base::Rect chip = ScreenRectOf(Player.Find("UIHud", "RssWood"));
        const base::Ptr<engine::Texture2D> picture = Pictures.Take();
        const base::Color32 plate =
            picture->GetPixel(static_cast<int>(chip.x + 4), static_cast<int>(chip.y + chip.height / 2));
        const base::Color32 band = picture->GetPixel(static_cast<int>(chip.x + 4), static_cast<int>(chip.y - 6));
        return std::pair{plate, band};
    };
    // Noon is measured first as the yardstick for the night. The two strings are the panel's own
    // labels, "weather" and "day and night time", and must match its text exactly.
    RunGm("天气", "昼夜时间", "12");
    // The hour is a fraction that need not be hit exactly: 0.1 of an hour is six minutes.
    PlayUntil([] { return std::abs(DayNightModule::I().DayHour - 12) < 0.1; }, 5);
    PlayFor(1);
    const auto noonHud = hudPixels();
    const engine::Color noon = engine::RenderSettings::Current().AmbientLight;
    const float noonLight = engine::Light::Main()->Intensity;
    RunGm("天气", "昼夜时间", "20");
    PlayUntil([] { return std::abs(DayNightModule::I().DayHour - 20) < 0.1; }, 5);
    PlayFor(1);
    const engine::Color night = engine::RenderSettings::Current().AmbientLight;
    // Compares the sums of the channels, so the night may shift the tint as long as the whole is
    // darker.
    EXPECT_LT(night.r + night.g + night.b, noon.r + noon.g + noon.b);
    EXPECT_LT(engine::Light::Main()->Intensity, noonLight);
    EXPECT_TRUE(Player.Text("UIHud", "CurTime").starts_with("20:0")) << Player.Text("UIHud", "CurTime");
    const auto nightHud = hudPixels();
    // The HUD takes none of the scene's light, and its plates stay apart from the band and the sea of the night.
    const auto distance = [](base::Color32 a, base::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    // The plate may drift by 30 in all between noon and night, but must differ from the band by at
    // least 40. Alpha is left out of both distances.
    EXPECT_LE(distance(nightHud.first, noonHud.first), 30);
    EXPECT_GE(distance(nightHud.first, nightHud.second), 40);
    Screenshot("weather-hour-twenty");
}

} // namespace
} // namespace test

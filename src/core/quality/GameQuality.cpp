/*
 * Holds the current quality level and its variant name in one shared state, filled on first use.
 * Quality runs Init when no level is set; Init takes the saved level or else the device rating,
 * and Apply picks the variant. SetQuality changes both, optionally saves them, and then tells the
 * listeners. Shutdown empties the state, so the next run starts from Init again.
 */
#include "core/quality/GameQuality.h"

#include "base/object/Immortal.h"
#include "core/quality/QualityConfig.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/host/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Preferences.h"

namespace QEL {
namespace {

constexpr std::string_view kQualityPreference = "CurrentQuality";
constexpr std::string_view kVariantPreference = "CurrentQualityVariant";

struct QualityState
{
    RenderQuality Level = RenderQuality::Undefined;
    std::string Variant;
    CallbackList<RenderQuality, RenderQuality> Changed;
};

QualityState& State()
{
    // The initialiser of a local static runs once, so repeated calls do not add further handlers.
    [[maybe_unused]] static const bool hooked = [] {
        // The level comes from the run's preferences, and its listeners are the run's: the next run of the engine,
        // in the same process, decides again.
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] {
            QualityState& state = Immortal<QualityState>();
            state.Level = RenderQuality::Undefined;
            state.Variant.clear();
            state.Changed.Clear();
        });
        return true;
    }();
    return Immortal<QualityState>();
}

bool IsLevel(RenderQuality quality)
{
    return IsDefined(quality) && quality != RenderQuality::Undefined;
}

GameQuality::DeviceRating Rating()
{
    // Without a rating function the default applies: HighQuality with check code 0. The function
    // is called anew for each query.
    return GameQuality::RateDevice ? GameQuality::RateDevice() : GameQuality::DeviceRating();
}

/// Empty while the assets are not there yet: the level is asked for before they are.
Ptr<QualityConfig> Config()
{
    using Settings = SingletonConfig<QualityConfig>;
    return ResourceMgr::Exists(Settings::AssetPath()) ? Settings::I() : nullptr;
}

void Apply(RenderQuality quality)
{
    State().Level = quality;
    const Ptr<QualityConfig> config = Config();
    // A level without an entry in the map keeps the variant that was set before, as it does while
    // there is no config.
    if (config && config->VariantMap.contains(quality)) {
        State().Variant = config->VariantMap.at(quality);
    }
}

} // namespace

void GameQuality::Init()
{
    const Ptr<QualityConfig> config = Config();
    // Must precede Apply, which overwrites this value when the map names a variant for the level.
    // The saved variant therefore lasts only where the map has none.
    State().Variant = Preferences::GetString(kVariantPreference, config ? config->defaultVariant : "");

    const auto saved = static_cast<RenderQuality>(Preferences::GetInt(kQualityPreference, -1));
    const RenderQuality previous = State().Level;
    Apply(IsLevel(saved) ? saved : GetDefaultQuality());
    // The first Init finds no previous level and stays silent. A later one notifies only if the
    // level it reads differs from the one in use.
    if (IsLevel(previous) && previous != State().Level) {
        State().Changed(previous, State().Level);
    }
}

RenderQuality GameQuality::Quality()
{
    if (!IsLevel(State().Level)) {
        Init();
    }
    return State().Level;
}

void GameQuality::SetQuality(RenderQuality quality, bool saveToPrefs)
{
    // Goes through Quality so that the saved state is loaded first; listeners then get a real
    // previous level, and the comparison below is against the level in effect.
    const RenderQuality previous = Quality();
    if (quality == previous || !IsLevel(quality)) {
        return;
    }
    Apply(quality);
    if (saveToPrefs) {
        Preferences::SetInt(kQualityPreference, static_cast<int>(quality));
        Preferences::SetString(kVariantPreference, State().Variant);
        Preferences::Save();
    }
    // Comes last, so listeners that ask for the level or variant already see the new ones.
    State().Changed(previous, quality);
}

CallbackList<RenderQuality, RenderQuality>& GameQuality::QualityChanged()
{
    return State().Changed;
}

std::string GameQuality::Variant()
{
    // Called for its side effect: it loads the variant if no level has been set yet.
    Quality();
    return State().Variant;
}

RenderQuality GameQuality::GetDefaultQuality()
{
    return Rating().Quality;
}

uint32_t GameQuality::DefaultQualityCheckCode()
{
    return Rating().CheckCode;
}

std::string GameQuality::DefaultQualityCheckCodeToString()
{
    return ToString(DefaultQualityCheckCode(), "X");
}

int GameQuality::TargetFrameRate()
{
    // Relies on the order of the enumerators: HighQuality and those above it give 60, those below
    // give 30.
    return Quality() >= RenderQuality::HighQuality ? 60 : 30;
}

int GameQuality::ScreenWidth()
{
    return Screen::Width();
}

int GameQuality::ScreenHeight()
{
    return Screen::Height();
}

} // namespace QEL

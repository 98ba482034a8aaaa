#include "namecheck/ContentNames.h"

#include "base/text/Format.h"

#include <string_view>

namespace namecheck {

using engine::Data;

namespace {

/// A field of a stored object that names something.
struct NamingField
{
    /// Empty for a field of that name in any object.
    std::string_view Type;
    std::string_view Field;
    NameKind Kind;
    /// Put before the value, as a row's reference.
    std::string_view Prefix = {};
    /// The value is an audio event, whose sound follows "Play_" or "Stop_".
    bool IsEvent = false;
};

constexpr NamingField kNamingFields[] = {
    {"GuideActionTraceUI", "TargetUIName", NameKind::Window},
    {"OpenWnd", "WndName", NameKind::Window},
    {"HideWnd", "WndName", NameKind::Window},
    {"WaitWndHide", "WndName", NameKind::Window},
    {"GuideAudio", "EventName", NameKind::Sound},
    {"GameAudioClip", "AudioStartEvent", NameKind::Sound},
    {"GameAudioClip", "AudioStopEvent", NameKind::Sound},
    {"GamePlayAudioAction", "AudioEvent", NameKind::Sound},
    {"QELButton", "ClickAudioEvent", NameKind::Sound},
    {"ButtonScale", "ClickAudioEvent", NameKind::Sound},
    {"UIAudio", "ClickAudioEvent", NameKind::Sound},
    {"QELSliderAudio", "SlideBeepAudioEvent", NameKind::Sound, {}, true},
    // The water's baked heights, a built-in asset below "HeightData/".
    {"WaterSystem", "StaticHeightMapPath", NameKind::Asset, "HeightData/"},
    {"GuideActionFloatMsg", "IconDisplayKey", NameKind::DisplayKey},
    {"GuideActionBubble", "IconDisplayKey", NameKind::DisplayKey},
    {"GuidePlayTimeline", "TimeLineDisplayId", NameKind::DisplayKey},
    {"GuideActionDialog", "DialogCfgGroupId", NameKind::Row, "NpcDialogue.SceneId="},
    {"GuideActionFloatDialog", "DialogCfgGroupId", NameKind::Row, "NpcDialogue.SceneId="},
    // The acts name their effects' templates by path, the animator's states and the sounds they play.
    {"", "prefab", NameKind::Asset},
    {"", "refPrefab", NameKind::Asset},
    {"ActAnimationData", "animationState", NameKind::Clip},
    {"ActSoundData", "soundEvent", NameKind::Sound, {}, true},
};

/// A list of records whose field names something.
struct NamingList
{
    std::string_view Type;
    std::string_view List;
    std::string_view Field;
    NameKind Kind;
};

constexpr NamingList kNamingLists[] = {
    {"ActAssetFilter", "assets", "path", NameKind::Asset},
};

/// The guide's list action names a window by `StrKey` when it opens or closes one: its `Type` is then `OpenUI` (0, and
/// the default) or `CloseUI` (1).
constexpr std::string_view kListAction = "GuideActionList";

bool ListActionNamesWindow(const Data& fields)
{
    const Data* type = fields.Find("Type");
    return !type || (type->GetKind() == Data::Kind::Integer && (type->AsInteger() == 0 || type->AsInteger() == 1));
}

/// The methods that a clip's events call, whose argument names something.
struct NamingEvent
{
    std::string_view Method;
    NameKind Kind;
};

constexpr NamingEvent kNamingEvents[] = {
    {"AudioEvent", NameKind::Sound},
    {"EffectEvent", NameKind::DisplayKey},
    {"EffectRemoveEvent", NameKind::DisplayKey},
};

/// A field's value as a name: a text, a number, or a shared variable's value. Empty and zero name nothing.
std::string ValueName(const Data& value)
{
    switch (value.GetKind()) {
    case Data::Kind::Text:
        return value.AsText();
    case Data::Kind::Integer:
        return value.AsInteger() == 0 ? std::string() : std::to_string(value.AsInteger());
    case Data::Kind::Map:
        if (const Data* inner = value.Find("Value")) {
            return ValueName(*inner);
        }
        return {};
    default:
        return {};
    }
}

class Finder
{
public:
    explicit Finder(std::vector<NameUse>& uses) : m_Uses(uses) {}

    void Look(const BakedAsset& asset)
    {
        m_Where = base::Concat(asset.Path, " (", asset.Bundle, ")");
        LookAt(asset.Type, asset.Fields);
        ForEachStoredObject(asset.Fields, [&](const std::string& type, const Data& fields) { LookAt(type, fields); });
    }

private:
    void LookAt(std::string_view type, const Data& fields)
    {
        if (fields.GetKind() != Data::Kind::Map) {
            return;
        }
        for (const NamingField& naming : kNamingFields) {
            const Data* value = naming.Type.empty() || naming.Type == type ? fields.Find(naming.Field) : nullptr;
            if (!value || (naming.Kind == NameKind::Asset && value->GetKind() != Data::Kind::Text)) {
                continue;
            }
            std::string name = ValueName(*value);
            for (const std::string_view prefix : {"Play_", "Stop_"}) {
                if (naming.IsEvent && name.starts_with(prefix)) {
                    name.erase(0, prefix.size());
                }
            }
            Add(naming.Kind, name, naming.Prefix);
        }
        for (const NamingList& naming : kNamingLists) {
            const Data* list = naming.Type == type ? fields.Find(naming.List) : nullptr;
            for (const Data& record : list && list->GetKind() == Data::Kind::List ? list->AsList() : Data::List()) {
                Add(naming.Kind, TextAt(record, naming.Field));
            }
        }
        if (type == kListAction && ListActionNamesWindow(fields)) {
            Add(NameKind::Window, TextAt(fields, "StrKey"));
        }
        if (type == "AnimationClip") {
            LookAtEvents(fields);
        }
    }

    void LookAtEvents(const Data& clip)
    {
        const Data* events = clip.Find("Events");
        if (!events || events->GetKind() != Data::Kind::List) {
            return;
        }
        for (const Data& event : events->AsList()) {
            const std::string method = TextAt(event, "Method");
            for (const NamingEvent& naming : kNamingEvents) {
                if (naming.Method == method) {
                    if (const Data* argument = event.Find("Argument")) {
                        Add(naming.Kind, ValueName(*argument));
                    }
                }
            }
        }
    }

    void Add(NameKind kind, const std::string& name, std::string_view prefix = {})
    {
        if (!name.empty()) {
            m_Uses.push_back({kind, base::Concat(prefix, name), m_Where});
        }
    }

    std::vector<NameUse>& m_Uses;
    std::string m_Where;
};

} // namespace

std::vector<NameUse> FindContentNames(const std::vector<BakedAsset>& assets)
{
    std::vector<NameUse> uses;
    Finder finder(uses);
    for (const BakedAsset& asset : assets) {
        finder.Look(asset);
    }
    return uses;
}

} // namespace namecheck

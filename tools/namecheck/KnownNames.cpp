#include "namecheck/KnownNames.h"

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Regex.h"
#include "config/schema/Schema.h"
#include "config/schema/ValueRef.h"
#include "config/store/RowBlobs.h"
#include "engine/assets/BundleFile.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/window/WndRegistry.h"

#include <algorithm>

namespace namecheck {

using engine::Data;

namespace {

constexpr const char* kDisplayKeyMapType = "DisplayKeyMap";
/// Every key stands in the English file, which stands in for the missing translations of the others.
constexpr const char* kTextsFile = "Config/en.bytes";

std::string WithoutExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

} // namespace

KnownNames::KnownNames(std::string contentFolder, const std::vector<BakedAsset>& assets)
    : m_Folder(std::move(contentFolder))
{
    for (const BakedAsset& asset : assets) {
        Collect(asset);
    }
    ReadTexts();
}

KnownNames::~KnownNames() = default;

void KnownNames::Collect(const BakedAsset& asset)
{
    m_Assets.insert(asset.Path);
    if (asset.Bundle == engine::BundleFile::kBuiltInName) {
        m_BuiltIn.insert(WithoutExtension(asset.Path));
    }
    if (asset.Type == "SoundBank") {
        if (const Data* sounds = asset.Fields.Find("Sounds")) {
            for (const Data& pair : sounds->AsList()) {
                m_Sounds.insert(pair.AsList().at(0).AsText());
            }
        }
    } else if (asset.Type == kDisplayKeyMapType) {
        if (const Data* paths = asset.Fields.Find("Paths")) {
            ReadDisplayKeys(*paths);
        }
    }
    CollectClips(asset);
}

// A clip is found by its name on its player, and an animator's state and parameter by theirs; code names all alike.
void KnownNames::CollectClips(const BakedAsset& asset)
{
    if (asset.Type == "AnimationClip") {
        const std::string name = TextAt(asset.Fields, "Name");
        m_Clips.insert(name.empty() ? base::Path::GetFileNameWithoutExtension(asset.Path) : name);
    } else if (asset.Type == "AnimatorController") {
        for (const char* list : {"States", "Parameters"}) {
            if (const Data* named = asset.Fields.Find(list)) {
                for (const Data& entry : named->AsList()) {
                    m_Clips.insert(TextAt(entry, "Name"));
                }
            }
        }
    }
    ForEachStoredObject(asset.Fields, [&](const std::string& type, const Data& fields) {
        if (type == "AnimationClip") {
            m_Clips.insert(TextAt(fields, "Name"));
        }
    });
}

// Each key's entry holds the path of each kind of asset that it has, such as "Icon" or "Prefab".
void KnownNames::ReadDisplayKeys(const Data& map)
{
    for (const Data& pair : map.AsList()) {
        const int64_t key = pair.AsList().at(0).AsInteger();
        m_DisplayKeys.insert(std::to_string(key));
        const Data& paths = pair.AsList().at(1);
        for (const auto& [kind, path] : paths.GetKind() == Data::Kind::Map ? paths.AsMap() : Data::Map()) {
            if (path.GetKind() == Data::Kind::Text && !path.AsText().empty()) {
                m_DisplayKeys.insert(base::Concat(key, ":", kind));
            }
        }
    }
}

void KnownNames::ReadTexts()
{
    const std::optional<base::Bytes> file = base::File::TryReadBytes(base::Path::Combine(m_Folder, kTextsFile));
    if (!file) {
        return;
    }
    const Cfg::RowBlobs<std::string> texts(*file, nullptr);
    for (size_t position = 0; position < texts.Count(); ++position) {
        m_Texts.insert(texts.KeyAt(position));
    }
}

TableRows& KnownNames::RowsOf(const Cfg::TableType& type)
{
    base::Ptr<TableRows>& rows = m_Tables[std::string(type.Name)];
    if (!rows) {
        rows = base::New<TableRows>(type, m_Folder);
    }
    return *rows;
}

// "Building:111830", the table's class and the row's id; or "NpcDialogue.SceneId=7", a row whose field has the value.
bool KnownNames::HasRow(const std::string& reference)
{
    const size_t equals = reference.find('=');
    const size_t split = equals == std::string::npos ? reference.find(':') : reference.find('.');
    const Cfg::TableType* type = split == std::string::npos ? nullptr : Cfg::FindTable(reference.substr(0, split));
    if (!type) {
        return false;
    }
    if (equals == std::string::npos) {
        const std::optional<int64_t> id = base::TryParse<int64_t>(std::string_view(reference).substr(split + 1));
        return id && RowsOf(*type).Contains(*id);
    }
    const std::string field = reference.substr(split + 1, equals - split - 1);
    const auto [values, isNew] = m_FieldValues.try_emplace(reference.substr(0, equals));
    if (isNew) {
        RowsOf(*type).ForEach([&](const Cfg::ValueRef& row) { values->second.insert(row.Field(field).ToString()); });
    }
    return values->second.contains(reference.substr(equals + 1));
}

// "Building.DisplayKey:Icon": the display key that each row of the table gives the field has an asset of that kind; a
// row's zero names none. "Asset.Displaykey:Icon": so for every table whose rows share the class. A table without
// the field resolves to nothing.
bool KnownNames::FieldHasKeys(const std::string& reference)
{
    const size_t dot = reference.find('.');
    const size_t colon = reference.find(':', dot);
    const std::string name = reference.substr(0, dot);
    const std::string field =
        reference.substr(dot + 1, colon == std::string::npos ? std::string::npos : colon - dot - 1);
    // The table of that class, or every table whose rows share it.
    std::vector<const Cfg::TableType*> types;
    for (const Cfg::TableType* type : Cfg::AllTables()) {
        if (type->Name == name || type->Base == name) {
            types.push_back(type);
        }
    }
    const auto hasField = [&](const Cfg::TableType* type) {
        return std::ranges::any_of(type->Row->Fields, [&](const Cfg::FieldType& f) { return f.Name == field; });
    };
    if (types.empty() || !std::ranges::all_of(types, hasField)) {
        return false;
    }
    const std::string kind = colon == std::string::npos ? std::string() : reference.substr(colon);
    bool all = true;
    for (const Cfg::TableType* type : types) {
        RowsOf(*type).ForEach([&](const Cfg::ValueRef& row) {
            const std::string key = row.Field(field).ToString();
            all = all && (key.empty() || key == "0" || m_DisplayKeys.contains(key + kind));
        });
    }
    return all;
}

// "LC_ERRCODE_{0}" fits any key that has something in the place of each argument, and
// "Assets/Q7/Res/Map/Others/MapCloud/cloud_{0}.prefab" any asset so.
bool KnownNames::FitsSome(const std::set<std::string, std::less<>>& names, const std::string& format)
{
    if (format.find('{') == std::string::npos) {
        return false;
    }
    const base::Regex arguments(R"re(\\\{\d+\\\})re");
    const base::Regex pattern(base::Concat("^", arguments.Replace(base::Regex::Escape(format), ".+"), "$"));
    return std::ranges::any_of(names, [&](const std::string& name) { return pattern.IsMatch(name); });
}

bool KnownNames::Resolves(const NameUse& use)
{
    switch (use.Kind) {
    case NameKind::Window:
        return QEL::UI::WndRegistry::Find(use.Name) != nullptr;
    case NameKind::Template:
    case NameKind::Asset:
        return m_Assets.contains(use.Name) || m_BuiltIn.contains(use.Name) || FitsSome(m_Assets, use.Name) ||
               FitsSome(m_BuiltIn, use.Name);
    case NameKind::Text:
        return m_Texts.contains(use.Name) || FitsSome(m_Texts, use.Name);
    case NameKind::Clip:
        return m_Clips.contains(use.Name) || FitsSome(m_Clips, use.Name);
    case NameKind::Sound:
        return m_Sounds.contains(use.Name) || FitsSome(m_Sounds, use.Name);
    case NameKind::Table:
        return base::File::Exists(base::Path::Combine(m_Folder, Cfg::ConfigFilePath(use.Name)));
    case NameKind::Row:
        return HasRow(use.Name);
    case NameKind::DisplayKey:
        return m_DisplayKeys.contains(use.Name) || (use.Name.find('.') != std::string::npos && FieldHasKeys(use.Name));
    case NameKind::Type:
        return engine::TypeRegistry::Find(use.Name) != nullptr;
    }
    return false;
}

} // namespace namecheck

/*
 * Turns the YAML files into catalog entries in three passes: it collects the constants and pieces
 * of all files, declares the assets with constants put in, then resolves the pieces in each
 * description. Each pass needs the one before it complete, since a file may use what a later file
 * defines. Mistakes go to the error list one file, entry or asset at a time, and only those of the
 * first pass end the reading early.
 */
#include "baker/ContentReader.h"

#include "baker/source/Yaml.h"
#include "base/files/Path.h"
#include "base/text/Strings.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Template.h"

#include <algorithm>

namespace baker {

namespace {

constexpr std::string_view kPiecePrefix = "piece ";

// With the folder `Assets/UI` and a kind whose extension is `.mat`, `Glow` becomes
// `Assets/UI/Glow.mat`. A name that starts with `Assets/` ignores the folder, and a final dot asks
// for no extension: `Glow.` becomes `Assets/UI/Glow`.
std::string AssetPath(const std::string& folder, const std::string& name, const AssetKind& kind)
{
    const std::string path = folder.empty() || name.starts_with("Assets/") ? name : Path::Combine(folder, name);
    if (path.ends_with('.')) {
        return path.substr(0, path.size() - 1);
    }
    return Path::GetExtension(path).empty() ? path + kind.Extension : path;
}

// The name becomes a single part of a bundle's or an atlas's path, so a slash in it is refused.
const std::string& PlainName(const Source& value)
{
    if (!Path::IsSafeRelative(value.Text()) || Contains(value.Text(), "/")) {
        value.Fail("expected a plain name");
    }
    return value.Text();
}

/// A scene is loaded by its name alone, so it is built in unless it asks not to be.
bool IsBuiltInScene(const AssetEntry& entry)
{
    return entry.Kind->Name == "scene" && !(entry.Declared.Has("bundled") && entry.Declared["bundled"].Bool());
}

} // namespace

ContentReader::ContentReader(const BakeOptions& options, const std::vector<AssetKind>& kinds, Catalog& catalog,
                             ErrorList& errors)
    : m_Options(options),
      m_Kinds(kinds),
      m_Catalog(catalog),
      m_Errors(errors),
      m_Pieces([&catalog](const Source& name) {
          // An asset that loads as a template can serve as a piece too. Its `Declared` form is
          // handed out, because its `Description` may still be empty while the descriptions are
          // being resolved in turn.
          const AssetEntry* entry = catalog.Find(name, typeid(Template));
          return entry == nullptr ? std::nullopt : std::optional(entry->Declared);
      })
{}

void ContentReader::Read(const std::vector<std::string>& files)
{
    std::vector<Source::Map> declarations(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        m_Errors.Attempt([&] {
            declarations[i] = ReadYamlFile(files[i]).Entries();
            std::erase_if(declarations[i], [&](const Source::Entry& entry) { return TakeDefinition(entry); });
        });
    }
    if (!m_Errors.IsEmpty()) {
        return; // Whatever a broken file defines would be reported as unknown everywhere.
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Fresh for each file, so that a `folder:` or `bundle:` line affects only the assets below
        // it in the same file.
        Settings settings{.Bundle = FeatureOf(files[i])};
        for (const Source::Entry& entry : declarations[i]) {
            m_Errors.Attempt([&] { Declare(entry, settings); });
        }
    }
    // Resolving waits until every asset is declared, because a piece can be a template from any of
    // the files.
    for (AssetEntry& entry : m_Catalog.Entries()) {
        m_Errors.Attempt(entry, [&] { entry.Description = m_Pieces.Resolve(entry.Declared); });
    }
}

bool ContentReader::TakeDefinition(const Source::Entry& entry)
{
    if (entry.Key == "constants") {
        for (const auto& [name, value] : entry.Value.Entries()) {
            m_Pieces.AddConstant(name, value);
        }
        return true;
    }
    if (entry.Key.starts_with(kPiecePrefix)) {
        m_Pieces.AddPiece(Trim(entry.Key.substr(kPiecePrefix.size())), entry.Value);
        return true;
    }
    return false;
}

void ContentReader::Declare(const Source::Entry& entry, Settings& settings)
{
    // Substitution can turn one written entry into several, and a setting among them applies to
    // those after it.
    for (const Source::Entry& each : SubstituteEntry(entry, m_Pieces.Constants())) {
        if (each.Key == "folder") {
            settings.Folder = each.Value.IsNull() ? std::string() : each.Value.Text();
        } else if (each.Key == "bundle") {
            settings.Bundle = ToLower(PlainName(each.Value));
        } else if (each.Key == "atlas") {
            settings.Atlas = PlainName(each.Value);
        } else {
            // Each asset made from this entry takes the place of the entry as written, so that
            // errors lead there.
            DeclareAsset({each.Key, each.Value.At(entry.Value.Where())}, settings);
        }
    }
}

void ContentReader::DeclareAsset(const Source::Entry& entry, const Settings& settings)
{
    const std::size_t space = entry.Key.find(' ');
    if (space == std::string::npos) {
        entry.Value.Fail("expected 'kind Name', constants, folder, bundle or atlas, not '" + entry.Key + "'");
    }
    const AssetKind& kind = FindKind(entry.Key.substr(0, space), entry.Value);
    // The entry keeps a pointer into the list of kinds, so that list must outlive the catalog's
    // use and must not grow meanwhile.
    AssetEntry asset{.Path = AssetPath(settings.Folder, Trim(entry.Key.substr(space)), kind), .Kind = &kind};
    asset.Declared = entry.Value;
    if (!Path::IsSafeRelative(asset.Path) || settings.Bundle == m_Options.BundleFolder) {
        entry.Value.Fail("cannot put " + asset.Path + " into the bundle " + settings.Bundle);
    }
    // The built-in bundle's name has no folder in front; the others are kept under the bundle
    // folder.
    if (settings.Bundle + ".ab" == BundleFile::kBuiltInName || IsBuiltInScene(asset)) {
        asset.Bundle = BundleFile::kBuiltInName;
    } else {
        asset.Bundle = m_Options.BundleFolder + "/" + settings.Bundle + ".ab";
    }
    if (kind.Name == "file") {
        // Without a bundle the catalog does not offer it to other assets by name.
        asset.Bundle.clear();
    } else if (kind.Name == "sprite" && settings.Atlas != "none") {
        // In the bundle `shop`, with the default atlas, this gives
        // `Assets/Atlases/shop/Sprites.atlas`. With the atlas `none` a sprite stays unpacked and
        // may share its name with a packed one.
        asset.Atlas = "Assets/Atlases/" + settings.Bundle + "/" + settings.Atlas + ".atlas";
    }
    m_Catalog.Add(std::move(asset));
}

const AssetKind& ContentReader::FindKind(const std::string& name, const Source& declaration) const
{
    const auto kind = std::ranges::find(m_Kinds, name, &AssetKind::Name);
    if (kind == m_Kinds.end()) {
        declaration.Fail("'" + name + "' is neither a kind of asset nor a registered asset class");
    }
    return *kind;
}

// The first part of the relative path, in lower case: both `Shop/items.yaml` and a top-level
// `Shop.yaml` give `shop`.
std::string ContentReader::FeatureOf(const std::string& file) const
{
    const std::string relative = Path::GetRelativePath(m_Options.ContentFolder, file);
    return ToLower(Path::GetFileNameWithoutExtension(relative.substr(0, relative.find('/'))));
}

} // namespace baker

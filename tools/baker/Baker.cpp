/*
 * Runs a whole bake as a chain of phases over shared state: the catalog, the error list, the
 * output folder and the cache of the last run. Source files are shared out between the steps and
 * the asset reader, the catalog is filled, bundles are written or kept, and then come the
 * manifest, the steps and the deletion of leftovers. A phase starts only while there is no error,
 * but the cache is saved in any case. Baker holds the options, kinds and steps, and makes a new
 * Bake for each run.
 */
#include "baker/Baker.h"

#include "baker/BakeCache.h"
#include "baker/BundleBuilder.h"
#include "baker/ContentReader.h"
#include "baker/DisplayKeyStep.h"
#include "baker/OutputFolder.h"
#include "baker/ShaderStep.h"
#include "baker/texts/TextCatalog.h"
#include "baker/texts/TextStep.h"
#include "base/crypto/Hash.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "engine/assets/BundleManifest.h"
#include "engine/reflect/DataWriter.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace baker {

namespace {

using Steps = std::vector<std::unique_ptr<BakeStep>>;

constexpr const char* kCacheName = ".bake-cache";

/// One run of the baker.
class Bake
{
public:
    Bake(const BakeOptions& options, const std::vector<AssetKind>& kinds, const Steps& steps)
        : m_Options(options),
          m_Steps(steps),
          m_Reader(options, kinds, m_Catalog, m_Errors),
          m_Output(options.OutputFolder),
          m_Cache(BakeCache::Read(m_Output.PathOf(kCacheName))),
          m_Texts(options.Languages),
          m_StepFiles(steps.size())
    {}

    BakeResult Run()
    {
        // An exception in a phase becomes a message in the error list, and the phases after it are
        // skipped. One phase may still collect several errors.
        const auto phase = [this](const std::function<void()>& work) {
            if (m_Errors.IsEmpty()) {
                m_Errors.Attempt(work);
            }
        };
        phase([this] { m_Reader.Read(ShareOutFiles()); });
        // Must come before the bundles are written: those assets go into bundles too, and others
        // may refer to them by name.
        phase([this] { AddAssetsOfSteps(); });
        phase([this] { WriteAssets(); });
        phase([this] { WriteManifest(); });
        for (std::size_t i = 0; i < m_Steps.size(); ++i) {
            phase([this, i] { RunStep(i); });
        }
        // Runs only after a bake without errors. After a failed one the list of output files may
        // be incomplete, and files still in use would be deleted.
        phase([this] { DeleteLeftovers(); });
        // Not a phase, so it also runs after errors: bundles baked in this run need not be baked
        // again, and files already written stay on record.
        m_Errors.Attempt([this] { SaveCache(); });
        return {m_Errors.Messages(), m_Baked, m_Catalog.Entries().size()};
    }

private:
    /// Hands each step its files, and returns those that declare assets.
    std::vector<std::string> ShareOutFiles()
    {
        if (!Directory::Exists(m_Options.ContentFolder)) {
            throw std::runtime_error("there is no content folder " + m_Options.ContentFolder);
        }
        std::vector<std::string> assetFiles;
        for (const std::string& file :
             Directory::GetFiles(m_Options.ContentFolder, "*", Directory::Search::Recursive)) {
            const std::string name = Path::GetRelativePath(m_Options.ContentFolder, file);
            // The first step that claims a file gets it, so the order of the steps decides between
            // two claims. A file that nobody claims is ignored unless it is YAML.
            const auto step = std::ranges::find_if(m_Steps, [&](const auto& each) { return each->Claims(name); });
            if (step != m_Steps.end()) {
                m_StepFiles[step - m_Steps.begin()].push_back(file);
            } else if (name.ends_with(".yaml")) {
                assetFiles.push_back(file);
            }
        }
        return assetFiles;
    }

    void WriteAssets()
    {
        std::map<std::string, std::vector<const AssetEntry*>> bundles;
        for (const AssetEntry& entry : m_Catalog.Entries()) {
            if (entry.Bundle.empty()) {
                m_Errors.Attempt(entry, [&] { WritePlainFile(entry); });
            } else {
                bundles[entry.Bundle].push_back(&entry);
            }
        }
        // The manifest is made from these records, so those of bundles without assets must go
        // before it is written.
        std::erase_if(m_Cache.Bundles, [&](const auto& record) { return !bundles.contains(record.first); });
        for (const auto& [name, assets] : bundles) {
            WriteBundle(name, assets);
        }
    }

    void WritePlainFile(const AssetEntry& entry)
    {
        // This context is dropped with its notes: plain files are not tracked in the cache and are
        // baked in every run.
        BakeContext context(m_Catalog);
        m_Output.Write(entry.Path, AsBytes(entry.Kind->Bake(entry, context).At("Text").AsText()));
    }

    void WriteBundle(const std::string& name, const std::vector<const AssetEntry*>& assets)
    {
        std::string signatures = m_Options.ToolStamp;
        for (const AssetEntry* entry : assets) {
            signatures += entry->Signature();
        }
        const std::string signature = Md5Hex(signatures);
        BakeContext context(m_Catalog);
        // A new bundle gets an empty record here, whose signature cannot equal an MD5 in hex, so
        // it is always built. If building fails, the old record stays as it was.
        BakeCache::BundleRecord& record = m_Cache.Bundles[name];
        // The cheap comparison comes first and the hash of the whole file last. All three must
        // hold: the bundle's own assets, what it learned elsewhere, and the file on disk.
        if (record.Signature == signature && context.StillHold(record.Inputs) && IsIntact(name, record)) {
            m_Output.Keep(name);
        } else if (const std::optional<BundleFile> file = BuildBundle(name, assets, context, m_Errors)) {
            const Bytes bytes = file->Encode();
            m_Output.Write(name, bytes);
            record = {signature, context.NotedInputs(), Md5Hex(bytes), DependenciesOf(*file)};
            m_Baked.push_back(name);
        }
    }

    bool IsIntact(const std::string& name, const BakeCache::BundleRecord& record) const
    {
        return File::Exists(m_Output.PathOf(name)) && Md5HexOfFile(m_Output.PathOf(name)) == record.FileHash;
    }

    static std::vector<std::string> DependenciesOf(const BundleFile& file)
    {
        // Several imports can come from the same bundle; the set names it once and keeps the names
        // sorted.
        std::set<std::string> names;
        for (const BundleFile::Import& import : file.Imports) {
            if (import.Bundle != BundleFile::kBuiltInName) {
                // Only the file name is kept, as in the manifest's keys: "bundles/crab.ab" becomes
                // "crab.ab".
                names.insert(Path::GetFileName(import.Bundle));
            }
        }
        return {names.begin(), names.end()};
    }

    void WriteManifest()
    {
        BundleManifest manifest;
        // Taken from the cache, so bundles that were kept in this run are listed along with the
        // freshly baked ones.
        for (const auto& [name, record] : m_Cache.Bundles) {
            if (name != BundleFile::kBuiltInName) {
                manifest.DirectDependencies[Path::GetFileName(name)] = record.Dependencies;
            }
        }
        // With the default folder the name is "bundles/bundles.ab".
        BundleFile file{m_Options.BundleFolder + "/" + m_Options.BundleFolder + ".ab"};
        file.Assets.emplace_back(std::string(BundleManifest::kAssetPath), TypeRegistry::NameOf(typeid(manifest)),
                                 WriteFields(manifest));
        m_Output.Write(file.Name, file.Encode());
    }

    StepContext ContextOf(std::size_t step)
    {
        // The values must follow the order of the fields in StepContext. The file list is copied;
        // the rest is shared, so a step sees what earlier ones have added.
        return {m_Options, m_StepFiles[step], m_Catalog, m_Reader.Pieces(), m_Output, m_Errors, m_Texts};
    }

    void AddAssetsOfSteps()
    {
        for (std::size_t i = 0; i < m_Steps.size(); ++i) {
            StepContext context = ContextOf(i);
            for (AssetEntry& entry : m_Steps[i]->DeclareAssets(context)) {
                m_Catalog.Add(std::move(entry));
            }
        }
    }

    void RunStep(std::size_t index)
    {
        StepContext context = ContextOf(index);
        m_Steps[index]->Run(context);
    }

    /// Only what a bake once wrote is ever deleted.
    void DeleteLeftovers()
    {
        // Emptying the list here leaves SaveCache with this run's files alone.
        for (const std::string& name : std::exchange(m_Cache.Files, {})) {
            if (!m_Output.Files().contains(name)) {
                File::Delete(m_Output.PathOf(name));
            }
        }
    }

    void SaveCache()
    {
        std::set<std::string> files = m_Output.Files();
        // After a failed run the old list is still full and is merged in. If it held a and b, and
        // this run wrote b and c, then a, b and c are saved, so a later clean bake can still
        // delete a.
        files.insert(m_Cache.Files.begin(), m_Cache.Files.end());
        m_Cache.Files.assign(files.begin(), files.end());
        m_Cache.Write(m_Output.PathOf(kCacheName));
    }

    const BakeOptions& m_Options;
    const Steps& m_Steps;
    // The order of these members matters: the reader is constructed with the catalog and the error
    // list, and the cache is read from a path that the output folder gives.
    Catalog m_Catalog;
    ErrorList m_Errors;
    ContentReader m_Reader;
    OutputFolder m_Output;
    BakeCache m_Cache;
    TextCatalog m_Texts;
    // One list for each step, at the same index as in m_Steps.
    std::vector<std::vector<std::string>> m_StepFiles;
    std::vector<std::string> m_Baked;
};

} // namespace

Baker::Baker(BakeOptions options) : m_Options(std::move(options)), m_Kinds(StandardKinds())
{
    // These three come before any step added later, both in running and in claiming files.
    AddStep(std::make_unique<ShaderStep>());
    AddStep(std::make_unique<TextStep>());
    AddStep(std::make_unique<DisplayKeyStep>());
}

BakeResult Baker::Run() const
{
    return Bake(m_Options, m_Kinds, m_Steps).Run();
}

} // namespace baker

#pragma once

#include "baker/Baker.h"
#include "base/files/TemporaryFolder.h"
#include "engine/assets/Bundle.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

/// Bakes content in-process, into a temporary folder that is the engine's read-only folder for as long as it lives.
/// The types that the content names must be registered first.
///
///     BakedContent content("template Box: {size: 10}");
///     const Ref<Node> box = content.Instantiate("Box");
class BakedContent
{
public:
    /// Starts without sources; see `Write` and `Bake`.
    BakedContent();
    /// Bakes `yaml` as the feature "test", along with the named folders of the real content, and opens every bundle.
    /// Throws the baker's errors.
    explicit BakedContent(std::string_view yaml, const std::vector<std::string>& realFolders = {});
    BakedContent(const BakedContent&) = delete;
    BakedContent& operator=(const BakedContent&) = delete;
    /// Unloads all bundles, then deletes the folder.
    ~BakedContent();

    /// Writes a source file, named relative to the content folder.
    void Write(const std::string& name, std::string_view text) const;
    void CopyRealFolder(const std::string& name) const;
    const baker::BakeOptions& Options() const { return m_Options; }
    baker::BakeResult Bake() const { return baker::Baker(m_Options).Run(); }

    /// The path of a baked file.
    std::string PathOf(const std::string& name) const;
    void OpenAllBundles() const;

    /// The asset of that name in the open bundles. Throws when there is none.
    template <class T>
    static engine::Ptr<T> Load(std::string_view name)
    {
        return LoadAs(name, typeid(T)).template As<T>();
    }
    static engine::Ref<engine::Node> Instantiate(std::string_view name, const engine::Ref<engine::Node>& parent = {});

private:
    static engine::Ptr<engine::Asset> LoadAs(std::string_view name, const std::type_info& type);

    base::TemporaryFolder m_Root;
    baker::BakeOptions m_Options;
};

/// Where the target `content` has baked all of content/.
std::string WholeContentFolder();

} // namespace test

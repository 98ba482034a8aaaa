#pragma once

#include "support/engine/BakedContent.h"

#include <functional>

namespace test {

/// Content that is baked in-process into all that `R` needs, the configuration and the version file included.
/// It is the engine's read-only folder for as long as it lives.
class PackagedContent
{
public:
    /// Adds kinds and steps of a later library.
    using Extension = std::function<void(baker::Baker&)>;

    /// `yaml` becomes the feature "test", beside the named folders of the real content.
    explicit PackagedContent(std::string_view yaml, const std::vector<std::string>& realFolders = {});

    /// Writes a further source file, named relative to the content folder.
    void Write(const std::string& name, std::string_view text) const { m_Content.Write(name, text); }

    /// Throws the baker's errors.
    void Bake(const Extension& extend = {}) const;

    /// Bakes the sources as they are now into a version's folder of a content server. The read-only folder stays.
    void Publish(const std::string& versionFolder, const Extension& extend = {}) const;

private:
    BakedContent m_Content;
};

} // namespace test

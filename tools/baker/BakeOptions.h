#pragma once

#include <string>
#include <vector>

namespace baker {

struct BakeOptions
{
    std::string ContentFolder;
    /// Becomes the client's read-only folder.
    std::string OutputFolder;
    /// The folder that starts every bundle's name, and the stem of the manifest's.
    std::string BundleFolder = "bundles";
    /// Stands for the baker's own code and the registered types: when it changes, everything is baked again.
    std::string ToolStamp;
    /// Each gets a language file. The first stands in for missing translations.
    std::vector<std::string> Languages = {"en", "cn", "es", "fr", "de", "vi"};
};

} // namespace baker

#pragma once

#include <string>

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
};

} // namespace baker

/*
 * Reads the baked version file, copies each file it names to the version folder, then writes the
 * same bytes there, so the list arrives unchanged.
 */
#include "publisher/PatchFolder.h"

#include "assets/versionfile/ObjectSerializer.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "publisher/Fwd.h"

#include <set>

namespace publisher {

void WritePatchFolder(const std::string& bakedFolder, const std::string& versionFolder)
{
    const Bytes versionFile = File::ReadBytes(Path::Combine(bakedFolder, kVersionFileName));
    // Several items may name the same file, as the assets of one bundle do; the set has it copied
    // just once.
    std::set<std::string> names;
    for (const AssetItem& item : QEL::AssetSystem::ObjectSerializer::Deserialize(versionFile)) {
        names.insert(item.GetFileName());
    }
    for (const std::string& name : names) {
        File::Copy(Path::CombineInside(bakedFolder, name), Path::CombineInside(versionFolder, name));
    }
    // Last, so that a running server never lists a file that it lacks.
    File::WriteBytes(Path::Combine(versionFolder, kVersionFileName), versionFile);
}

} // namespace publisher

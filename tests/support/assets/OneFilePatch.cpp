/*
 * Turns a plain copy of the read-only content into a patch by rewriting one asset inside its
 * bundle. The bundle changes on disk first; its new hash and size then go into the version file,
 * so that the list describes the bundle as it now is.
 */
#include "support/assets/OneFilePatch.h"

#include "assets/versionfile/ObjectSerializer.h"
#include "base/crypto/Hash.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "engine/assets/BundleFile.h"
#include "engine/platform/Folders.h"
#include "publisher/PatchFolder.h"
#include "publisher/VersionFileWriter.h"

namespace test {

using namespace publisher;

namespace {

Bytes ChangeBundle(const std::string& path, const std::string& assetPath, const std::function<void(Data&)>& change)
{
    BundleFile bundle = BundleFile::Decode(File::ReadBytes(path));
    BundleFile::Entry& entry = *std::ranges::find(bundle.Assets, assetPath, &BundleFile::Entry::Path);
    Data fields = entry.Fields();
    change(fields);
    // `entry` refers into `bundle`, so this assignment is what `Encode` writes out.
    entry = BundleFile::Entry(entry.Path, entry.Type, fields);
    Bytes file = bundle.Encode();
    File::WriteBytes(path, file);
    return file;
}

} // namespace

QEL::AssetSystem::FileInfo MakeOneFilePatch(const std::string& versionFolder, const std::string& assetPath,
                                            const std::function<void(Data&)>& change)
{
    WritePatchFolder(Folders::ReadOnly(), versionFolder);
    const std::string listPath = Path::Combine(versionFolder, kVersionFileName);
    AssetList list = QEL::AssetSystem::ObjectSerializer::Deserialize(File::ReadBytes(listPath));
    const auto changed = std::ranges::find(list, assetPath, &AssetItem::AssetName);
    // A listed asset without a bundle name counts as not found, since there is no file to rewrite.
    if (changed == list.end() || changed->BundleName.empty()) {
        throw std::invalid_argument("no bundle holds " + assetPath);
    }

    const Bytes file = ChangeBundle(Path::Combine(versionFolder, changed->BundleName), assetPath, change);
    const QEL::AssetSystem::FileInfo download{changed->BundleName, Md5Hex(file), static_cast<int32_t>(file.size())};
    // Taken over the whole bundle's bytes and set for the changed asset alone. The cast keeps the
    // bits, so a checksum of 0xFFFFFFFF is stored as -1.
    changed->AssetHash = static_cast<int32_t>(Crc32(file));
    // Each item repeats the hash and size of its bundle's file: if three assets share the bundle,
    // all three items must change.
    for (AssetItem& item : list) {
        if (item.BundleName == download.Name) {
            item.FileHash = download.Hash;
            item.FileSize = download.Size;
        }
    }
    File::WriteBytes(listPath, WriteVersionFile(list));
    return download;
}

} // namespace test

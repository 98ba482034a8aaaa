/*
 * Chains the file lookup, LZ4 unpacking and ReadAssetList to turn a version file into a list, and
 * computes MD5 digests of files.
 */
#include "assets/versionfile/ObjectSerializer.h"

#include "assets/table/FileReader.h"
#include "assets/versionfile/AssetListReader.h"
#include "base/compression/Lz4.h"
#include "base/crypto/Hash.h"
#include "base/files/File.h"
#include "core/log/D.h"

namespace QEL::AssetSystem::ObjectSerializer {

AssetList Deserialize(ByteSpan file)
{
    return ReadAssetList(Lz4::UnZip(file));
}

std::optional<AssetList> DeserializeFromFile(const std::string& path)
{
    try {
        return Deserialize(FileReader::Read(path));
    } catch (...) {
        D::Exception();
        return std::nullopt;
    }
}

std::string ComputeHash(const std::string& filePath)
{
    return File::Exists(filePath) ? Md5HexOfFile(filePath) : std::string();
}

} // namespace QEL::AssetSystem::ObjectSerializer

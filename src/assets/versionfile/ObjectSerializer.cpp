#include "assets/versionfile/ObjectSerializer.h"

#include "assets/table/FileReader.h"
#include "assets/versionfile/AssetListReader.h"
#include "base/bytes/ByteReader.h"
#include "base/compression/Lz4.h"
#include "base/crypto/Hash.h"
#include "base/files/File.h"
#include "core/log/D.h"

namespace QEL::AssetSystem::ObjectSerializer {

AssetList Deserialize(ByteSpan file)
{
    ByteReader reader(file);
    const auto length = reader.ReadBigEndian<uint32_t>();
    return ReadAssetList(Lz4::DecompressBlock(reader.ReadSpan(reader.Remaining()), length));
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

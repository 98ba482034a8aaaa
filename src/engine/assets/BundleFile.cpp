/*
 * Turns a bundle into the bytes of its file and back. Encoding stores the already packed entries
 * and the imports as one `Data` body and seals it with a header; decoding checks that header
 * before it parses anything. Entries stay compressed in both directions, and one is unpacked only
 * when its fields are asked for.
 */
#include "engine/assets/BundleFile.h"

#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "base/compression/Lz4.h"
#include "base/crypto/Hash.h"
#include "engine/reflect/DataCodec.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "Q7AB";
constexpr std::uint32_t kVersion = 1;

ByteSpan CheckedBody(ByteSpan file)
{
    // The reads follow the order in which `Seal` writes: with a body of 100 bytes the header takes
    // bytes 0 to 15 and the body 16 to 115, and anything from 116 on is ignored.
    ByteReader reader(file);
    if (reader.ReadText(kMagic.size()) != kMagic || reader.ReadUInt32() != kVersion) {
        throw DataError("not a bundle of this format");
    }
    const std::uint32_t size = reader.ReadUInt32();
    const std::uint32_t checksum = reader.ReadUInt32();
    const ByteSpan body = reader.ReadSpan(size);
    if (Crc32(body) != checksum) {
        throw DataError("the checksum does not match");
    }
    return body;
}

} // namespace

BundleFile::Entry::Entry(std::string path, std::string type, const Data& fields)
    : Path(std::move(path)), Type(std::move(type))
{
    // The size is taken before packing because an LZ4 block does not record how long its content
    // was; `Fields` needs it to unpack.
    const Bytes encoded = EncodeData(fields);
    Size = encoded.size();
    Packed = Lz4::CompressBlock(encoded);
}

Data BundleFile::Entry::Fields() const
{
    return DecodeData(Lz4::DecompressBlock(Packed, Size));
}

BundleFile BundleFile::Decode(ByteSpan file)
{
    const Data body = DecodeData(CheckedBody(file));
    BundleFile bundle{body.At("Name").AsText()};
    for (const Data& asset : body.At("Assets").AsList()) {
        Entry& entry = bundle.Assets.emplace_back();
        entry.Path = asset.At("Path").AsText();
        entry.Type = asset.At("Type").AsText();
        entry.Size = static_cast<std::size_t>(asset.At("Size").AsInteger());
        // Stays packed here, so damage inside the block shows only when `Fields` runs.
        entry.Packed = asset.At("Packed").AsBytes();
    }
    for (const Data& import : body.At("Imports").AsList()) {
        bundle.Imports.push_back(
            {import.At("Path").AsText(), import.At("Bundle").AsText(), import.At("Atlas").AsText()});
    }
    return bundle;
}

Bytes BundleFile::Encode() const
{
    Data::List assets;
    for (const Entry& entry : Assets) {
        // The keys must match those that `Decode` reads.
        Data& asset = assets.emplace_back();
        asset.Set("Path", entry.Path);
        asset.Set("Type", entry.Type);
        asset.Set("Size", static_cast<std::int64_t>(entry.Size));
        asset.Set("Packed", entry.Packed);
    }
    Data::List imports;
    for (const Import& import : Imports) {
        imports.emplace_back(Data::Map{{"Path", import.Path}, {"Bundle", import.Bundle}, {"Atlas", import.Atlas}});
    }
    Data body;
    body.Set("Name", Name);
    body.Set("Assets", std::move(assets));
    body.Set("Imports", std::move(imports));
    return Seal(EncodeData(body));
}

Bytes BundleFile::Seal(ByteSpan body)
{
    ByteWriter writer;
    writer.WriteText(kMagic);
    writer.WriteUInt32(kVersion);
    writer.WriteUInt32(static_cast<std::uint32_t>(body.size()));
    writer.WriteUInt32(Crc32(body));
    writer.WriteBytes(body);
    return writer.Take();
}

} // namespace engine

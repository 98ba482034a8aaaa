#pragma once

#include "base/bytes/Bytes.h"
#include "engine/Fwd.h"
#include "engine/reflect/Data.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The content of a bundle's file. Any thread may use it.
///
/// The file is the magic "Q7AB", the format version, the size of the body and the body's CRC-32, each of four bytes,
/// then the body: these fields as encoded `Data`. Bytes after the body are not its own, so it may lie inside an
/// archive.
struct BundleFile
{
    static constexpr std::size_t kHeaderSize = 16;
    static constexpr std::string_view kBuiltInName = "builtin.ab";

    struct Entry
    {
        Entry() = default;
        Entry(std::string path, std::string type, const Data& fields);

        /// Throws for damaged bytes.
        Data Fields() const;

        std::string Path;
        std::string Type;
        std::size_t Size = 0; ///< Of the encoded fields.
        Bytes Packed;         ///< The encoded fields as one LZ4 block.
    };

    /// An asset of another bundle that this one refers to.
    struct Import
    {
        std::string Path;
        std::string Bundle;
        std::string Atlas; ///< The path of the atlas, for a packed sprite.
    };

    /// Throws `DataError` or `FormatError` for a file that is cut short, damaged or of another format.
    static BundleFile Decode(ByteSpan file);
    Bytes Encode() const;
    /// Puts the header before a body.
    static Bytes Seal(ByteSpan body);

    std::string Name;
    std::vector<Entry> Assets;
    std::vector<Import> Imports;
};

} // namespace engine

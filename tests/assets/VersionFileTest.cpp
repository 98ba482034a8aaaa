/*
 * Tests the reader of the asset list, which is stored as a stream of .NET binary serialization
 * records. Sample holds a correct stream split into named parts, and the tests replace single
 * parts to see which fault is reported. Other tests pass the publisher's output through the
 * reader, so that both sides agree. Read takes the bare records, while
 * ObjectSerializer::Deserialize takes the complete file that WriteVersionFile makes.
 */
#include "assets/table/AssetHashCode.h"
#include "assets/versionfile/AssetListReader.h"
#include "assets/versionfile/ObjectSerializer.h"
#include "base/bytes/ByteWriter.h"
#include "base/text/FormatError.h"
#include "base/text/Strings.h"
#include "publisher/VersionFileWriter.h"

#include <gmock/gmock.h>

namespace QEL::AssetSystem {
namespace {

using namespace base;

/// Spells a stream out by hand: a `char` is one byte, an `int` four, and a text has its length before it.
template <class... Parts>
std::string Stream(const Parts&... parts)
{
    ByteWriter out;
    const auto write = [&]<class Part>(const Part& part) {
        // The width follows from the literal's type, so '\1' and 1 are different bytes in the
        // stream. Changing a literal's type shifts everything after it.
        if constexpr (std::is_arithmetic_v<Part>) {
            out.Write(part);
        } else {
            out.WriteString(part);
        }
    };
    (write(parts), ...);
    return ToText(out.Data());
}

/// Two items in an array of 300, as another writer might order them: the items inside the array, the list last.
struct Sample
{
    std::string Header = Stream('\0', 1, -1, 1, 0);
    std::string Library = Stream('\x0c', 9, "com.qel.assetsystem, Version=1.2.3.4");
    std::string Array = Stream('\7', 2, '\0', 1, 300, '\4', "QEL.AssetSystem.AssetItem", 9);
    std::string ItemClass = Stream('\5', 3, "QEL.AssetSystem.AssetItem", 8, "HashCode", "BundleName", "AssetName",
                                   "SpriteAtlas", "SpriteNameInAtlas", "AssetHash", "FileHash", "FileSize") +
                            Stream('\0', '\1', '\1', '\1', '\1', '\0', '\1', '\0', '\x08', '\x08', '\x08', 9);
    // The bundle name is a reference to text 7, which only the second item defines, so the reader
    // has to resolve references after reading on. The run of two nulls covers both sprite fields.
    std::string First = Stream(11, '\x09', 7, '\6', 5, "a", '\x0d', '\2', 12, '\6', 6, "md5", 13);
    std::string Second = Stream('\1', 4, 3, 21, '\6', 7, "b.ab", '\x09', 5, '\6', 8, "", '\x0a', 22, '\x09', 6, 23);
    // Fills the rest of the array in three ways: 1 + 7 + 290 = 298 nulls, which with the two items
    // make 300.
    std::string Nulls = Stream('\x0a', '\x0d', '\7', '\x0e', 290);
    std::string ListClass =
        Stream('\4', 1, "System.Collections.Generic.List`1[[QEL.AssetSystem.AssetItem, com.qel.assetsystem, V=1]]", 3,
               "_items", "_size", "_version", '\4', '\0', '\0', "QEL.AssetSystem.AssetItem[]", 9, '\x08', '\x08');
    std::string List = Stream('\x09', 2, 2, 77);

    std::string Whole() const
    {
        return Header + Library + Array + ItemClass + First + Second + Nulls + ListClass + List + '\x0b';
    }
};

AssetList Read(const std::string& payload)
{
    return ReadAssetList(AsBytes(payload));
}

TEST(AssetHashCodeTest, IsCaseBlindAndStopsAtANul)
{
    EXPECT_EQ(AssetHashCode::GetAssetPathHashCode(""), 371857150);
    EXPECT_EQ(AssetHashCode::GetAssetPathHashCode("abc"), 1099313834);
    // The explicit length carries the NUL and the d into the call; both must leave the hash as it
    // is for abc.
    EXPECT_EQ(AssetHashCode::GetAssetPathHashCode(std::string_view("ABC\0d", 5)), 1099313834);
}

TEST(VersionFileTest, ReadsRecordsInAnyOrderThatTheFormatPermits)
{
    // A null SpriteAtlas stays apart from an empty one, whereas a null SpriteNameInAtlas reads as
    // an empty text. The names shared by reference appear in both items.
    const AssetList expected{{11, "b.ab", "a", std::nullopt, "", 12, "md5", 13},
                             {21, "b.ab", "a", "", "", 22, "md5", 23}};
    EXPECT_EQ(Read(Sample().Whole()), expected);
}

TEST(VersionFileTest, ReadsWhatTheBakerWrites)
{
    // Covers a negative hash code, text beyond ASCII, an absent atlas and a size of zero; the
    // empty list follows on its own.
    const AssetList items{{-5, "b.ab", "图.png", "A.atlas", "图", 1, "f", 9}, {6, "", "plain", {}, "", 2, "f", 0}};
    EXPECT_EQ(ObjectSerializer::Deserialize(publisher::WriteVersionFile(items)), items);
    EXPECT_EQ(ObjectSerializer::Deserialize(publisher::WriteVersionFile({})), AssetList());
}

TEST(VersionFileTest, RefusesAllButASoundListOfAssets)
{
    const Sample sound;
    // Each case swaps one part of a sound sample and names a piece of the message expected. In
    // First, a reference to 99 finds nothing defined, one to 2 finds the array where a text
    // belongs, and renumbering text 6 as 5 defines 5 twice. The repeated item opens a further item
    // inside its second field, 10,000 levels deep.
    const struct
    {
        // A pointer to a member, so that the loop can replace the chosen part in a fresh Sample.
        std::string Sample::* Part;
        std::string Bytes;
        const char* Fault;
    } cases[] = {
        {&Sample::Header, Stream('\0', 5, -1, 1, 0), "wrong kind"},
        {&Sample::Header, Stream('\0', 0, -1, 1, 0), "missing"},
        {&Sample::Header, Stream('\0', 3, -1, 1, 0), "root is of another class"},
        {&Sample::Library, Stream('\x0c', 9, "com.qel.assetsystem2"), "foreign library"},
        {&Sample::Library, "", "has not defined"},
        {&Sample::Array, Replace(sound.Array, Stream(300), Stream(-1)), "foreign array"},
        {&Sample::ItemClass, Replace(sound.ItemClass, "AssetItem", "EvilThing"), "item is of another class"},
        {&Sample::ItemClass, Replace(sound.ItemClass, "FileSize", "FileSide"), "FileSize is missing"},
        {&Sample::First, Replace(sound.First, Stream('\x09', 7), Stream('\x09', 99)), "missing"},
        {&Sample::First, Replace(sound.First, Stream('\x09', 7), Stream('\x09', 2)), "wrong kind"},
        {&Sample::First, Replace(sound.First, Stream('\6', 6), Stream('\6', 5)), "twice"},
        {&Sample::First, Repeat(Stream(11, '\1', 40, 3), 10000), "too deeply"},
        {&Sample::Nulls, Stream('\x0e', INT32_MAX), "more nulls"},
        {&Sample::Nulls, Stream('\x0d', '\0'), "empty run"},
        {&Sample::ListClass, Replace(sound.ListClass, "Generic.List", "Generic.Evil"), "root is of another class"},
        {&Sample::List, Stream('\x09', 2, INT32_MAX, 0), "item is missing"},
        {&Sample::List, Stream('\x09', 2, -1, 0), "negative"},
    };
    for (const auto& [part, bytes, fault] : cases) {
        Sample damaged;
        damaged.*part = bytes;
        EXPECT_THAT([&] { Read(damaged.Whole()); }, testing::ThrowsMessage<FormatError>(testing::HasSubstr(fault)));
    }
    // Every shorter beginning of the stream, from the empty one to all but the last byte, must end
    // in a FormatError and not in a partial list.
    for (size_t size = 0; size < sound.Whole().size(); ++size) {
        EXPECT_THROW(Read(sound.Whole().substr(0, size)), FormatError) << size;
    }
}

TEST(VersionFileTest, DoesNotAllocateWhatAFewBytesAnnounce)
{
    Sample roomy;
    roomy.Array = Replace(roomy.Array, Stream(300), Stream(INT32_MAX));
    // Together with the two items this adds up to the INT32_MAX places that the array announces.
    // The stream is therefore correct, and must be read without room being set aside for them.
    roomy.Nulls = Stream('\x0e', INT32_MAX - 2);
    EXPECT_EQ(Read(roomy.Whole()).size(), 2);

    // Unpacked, the names alone would come to 1000 times 100,000, or 100 million characters, so
    // the reader must refuse the list.
    const AssetList repetitive(1000, AssetItem{.AssetName = std::string(100000, 'x')});
    EXPECT_THROW(ReadAssetList(publisher::WriteAssetList(repetitive)), FormatError);
    EXPECT_THROW(ObjectSerializer::Deserialize(Bytes{0x7d, 0xff, 0xff, 0xff, 0}), FormatError);
}

} // namespace
} // namespace QEL::AssetSystem

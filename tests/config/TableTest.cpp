/*
 * Tests how config files become tables of rows in memory and when those rows are let go.
 * LoadConfigBytes cuts a file into the bytes of its rows by key, a container decodes a row when
 * asked and shares it, and AutoRelease drops idle tables. Files are put together by hand where a
 * test needs exact offsets or damage, and otherwise by WriteTable. They reach a container through
 * a BytesSource, or through Ship for the shared tables, which read their file at first use.
 */
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "config/store/AutoRelease.h"
#include "config/store/ConfigSet.h"
#include "config/store/ConfigUtil.h"
#include "config/store/RowOrNone.h"
#include "config/tables/buildings.h"
#include "config/tables/common.h"
#include "config/tables/guide.h"
#include "config/tables/quests.h"
#include "config/writer/ConfigWriter.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/Folders.h"
#include "support/core/CoreTest.h"

namespace Cfg {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using XCfg::Tip;

constexpr const char* kReadError = "读取失败, 读尝试重新生成配置文件, 错误信息: \r\n";

/// Rows of three and two bytes under the keys 1 and 2.
const Bytes kTwoRows = {9, 9, 9, 9, 2, 0, 0, 0, 0x02, 18, 0, 0, 0, 0x04, 21, 0, 0, 0, 'a', 'b', 'c', 'd', 'e'};

Bytes With(Bytes bytes, size_t position, uint8_t value)
{
    bytes.at(position) = value;
    return bytes;
}

Bytes Joined(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Bytes TipsFile(std::initializer_list<int> ids)
{
    std::vector<Ptr<ICfg>> rows;
    for (const int id : ids) {
        const Ptr<Tip> tip = New<Tip>();
        tip->Id = id;
        tip->Content.Id = "tip " + std::to_string(id);
        rows.push_back(tip);
    }
    return WriteTable(Tip::kTable, rows);
}

/// An index block, then the rows 1 and 2 with every other field zero.
Bytes IndexedFile(const Bytes& indexBlock)
{
    constexpr uint8_t kRowSize = 20;
    // Before the rows come the block and 18 more bytes: four leading ones, a four-byte count, and
    // two pairs of a one-byte key and a four-byte offset. An offset must fit one byte here, so the
    // block may have at most 217 bytes.
    const auto first = static_cast<uint8_t>(indexBlock.size() + 18);
    const auto second = static_cast<uint8_t>(first + kRowSize);
    const Bytes keys = {0, 0, 0, 0, 2, 0, 0, 0, 0x02, first, 0, 0, 0, 0x04, second, 0, 0, 0};
    return Joined(Joined(indexBlock, keys), With(With(Bytes(2 * kRowSize), 0, 0x02), kRowSize, 0x04));
}

// Starts with the number of indexes, 1, and the length of the name, doubled by the zigzag
// encoding. A name must stay below 64 bytes for that length to fit one varint byte.
Bytes OneIndex(std::string_view name, const Bytes& entries)
{
    return Joined(Joined({1, 0, 0, 0, static_cast<uint8_t>(2 * name.size())}, ToBytes(name)), entries);
}

// A missing row shows as -1, so its place in the list stays visible.
template <class Row>
std::vector<int> IdsOf(const std::vector<Ptr<Row>>& rows)
{
    std::vector<int> ids;
    for (const Ptr<Row>& row : rows) {
        ids.push_back(row ? row->Id : -1);
    }
    return ids;
}

class Tables : public test::CoreTest
{
protected:
    // The tables, their release bookkeeping and the shipped files are process-wide: each test starts with none.
    void SetUp() override
    {
        CoreTest::SetUp();
        Directory::Delete(Path::GetDirectoryName(Path::Combine(engine::Folders::ReadOnly(), ConfigFilePath("Tip"))));
        ConfigSet::Cleanup();
        AutoRelease::Reset();
    }

    void TearDown() override
    {
        ConfigSet::Cleanup();
        AutoRelease::Reset();
        CoreTest::TearDown();
    }

    static void Ship(std::string_view name, const Bytes& file)
    {
        File::WriteBytes(Path::Combine(engine::Folders::ReadOnly(), ConfigFilePath(name)), file);
    }

    static std::optional<RowBlobs<int>> Cut(const Bytes& file)
    {
        return ConfigUtil::LoadConfigBytes<int>("Config/Some.bytes", {}, BytesSource(file));
    }

    void PassSeconds(int seconds)
    {
        // Time passes in steps of one second with an Update after each, so idle time grows
        // gradually and not in one leap.
        for (int i = 0; i < seconds; ++i) {
            Step(1);
            AutoRelease::Update();
        }
    }
};

TEST_F(Tables, AFileIsCutByItsOffsets)
{
    const auto file = Cut(kTwoRows);
    EXPECT_EQ(AsText(file->At(1)), "abc");
    EXPECT_EQ(AsText(file->At(2)), "de");

    // Byte 9 is the low byte of the first offset. With 19 for 18, the first row has 21 - 19 = 2
    // bytes and the second still 23 - 21 = 2, yet the text begins at "a": offsets give the
    // lengths, and the rows are cut one after another from the end of the keys.
    const auto shifted = Cut(With(kTwoRows, 9, 19));
    EXPECT_EQ(AsText(shifted->At(1)), "ab");
    EXPECT_EQ(AsText(shifted->At(2)), "cd");

    EXPECT_EQ(Cut(Bytes(8))->Count(), 0);
}

// Ids lie close together in real tables and far apart in some; every one is found, and nothing else.
TEST_F(Tables, EveryRowIsFoundByItsKey)
{
    std::vector<int> ids;
    for (int i = 0; i < 3000; ++i) {
        // Three families of Ids: a dense block from 1,030,001 in steps of 3, negative ones in
        // steps of 21, and ones 314,187 apart. None lies 2 above another, which the Contains check
        // below needs.
        ids.push_back(i % 3 == 0 ? 1'030'001 + i : (i % 3 == 1 ? -7 * i : i * 104'729));
    }
    std::vector<Ptr<ICfg>> rows;
    for (const int id : ids) {
        const Ptr<Tip> tip = New<Tip>();
        tip->Id = id;
        rows.push_back(tip);
    }
    const auto file =
        ConfigUtil::LoadConfigBytes<int64_t>("Config/Tip.bytes", {}, BytesSource(WriteTable(Tip::kTable, rows)));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Count(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_EQ(file->Find(ids[i]), i) << ids[i];
        EXPECT_EQ(file->KeyAt(i), ids[i]);
        EXPECT_FALSE(file->Contains(ids[i] + 2)) << ids[i] + 2;
    }
    // At takes a key, not a position: there are 3000 rows, but none has the key 3.
    EXPECT_THROW(file->At(3), std::out_of_range);
}

TEST_F(Tables, ADamagedFileGivesNothingAndIsNamed)
{
    // Byte 7 is the top byte of the count, so 0x7f asks for over two billion rows and 0xff makes
    // the count negative. Byte 13 is the second key and byte 14 begins its offset, where 17 is
    // less than the first row's 18.
    const std::pair<const char*, Bytes> cases[] = {
        {"short", Bytes(7)},
        {"more rows than bytes", With(kTwoRows, 7, 0x7f)},
        {"negative count", With(kTwoRows, 7, 0xff)},
        {"one key twice", With(kTwoRows, 13, 0x02)},
        {"falling offsets", With(kTwoRows, 14, 17)},
    };
    test::ExpectError(kReadError);
    for (const auto& [fault, file] : cases) {
        EXPECT_FALSE(Cut(file)) << fault;
    }
    EXPECT_EQ(test::CountErrors("配置Some.bytes读取失败"), std::ssize(cases));
    // The error's message on a line of its own, then the calls that led to the read, each with its file where the build
    // keeps it, as the tests' build does and the optimised one not.
    EXPECT_EQ(test::CountErrors(": \r\nUnable to read 4 bytes at position 4 of 7.\r\n"), 1);
    EXPECT_EQ(test::CountErrors(":Cfg::ConfigUtil::LoadConfigBytes<int>:"), std::ssize(cases));

    test::ExpectError("Load config Config/Some.bytes bytes failed!");
    EXPECT_FALSE(Cut({}));
}

TEST_F(Tables, RowsAreSharedAndKeepTheOrderOfTheFile)
{
    Ship("Tip", TipsFile({7, 3, 5}));

    EXPECT_EQ(Tip::I().Get(3)->Content.Id, "tip 3");
    EXPECT_EQ(Tip::I().Get(3), Tip::I().Get(3));
    EXPECT_THAT(IdsOf(Tip::I().All()), ElementsAre(7, 3, 5));
    // The search follows the file order 7, 3, 5, so it meets 3 before 5 although both are below 6.
    EXPECT_EQ(Tip::I().FindOne([](const auto& tip) { return tip->Id < 6; })->Id, 3);
    EXPECT_FALSE(Tip::I().FindOne([](const auto& tip) { return tip->Id > 7; }));

    EXPECT_FALSE(Tip::I().Contains(4));
    EXPECT_FALSE(Tip::I().Get(4));
    EXPECT_EQ(Log.Count("Config Tip id:4 not found!"), 1);

    // The quiet lookup gives the same shared row, and none without a second warning.
    EXPECT_EQ(RowOrNone<Tip>(5), Tip::I().Get(5));
    EXPECT_EQ(RowOrNone(Tip::I(), 7)->Content.Id, "tip 7");
    EXPECT_FALSE(RowOrNone<Tip>(4));
    EXPECT_EQ(Log.Count("Config Tip id:4 not found!"), 1);
}

TEST_F(Tables, ADamagedRowFailsEachTimeAndSparesTheOthers)
{
    Bytes file = TipsFile({1, 2});
    file.pop_back();
    Tip::Container tips(BytesSource(file));

    // The cut byte belongs to row 2. The search stops at row 1 and leaves the damaged row
    // undecoded.
    EXPECT_EQ(tips.FindOne([](const auto& tip) { return tip->Id == 1; })->Content.Id, "tip 1");
    EXPECT_THROW(tips.Get(2), FormatError);
    EXPECT_THROW(tips.All(), FormatError);
}

TEST_F(Tables, AMissingFileHasNoRowsUntilItAppears)
{
    test::ExpectError("Load config Config/Tip.bytes bytes failed!");
    test::ExpectError("Load config bytes failed!");
    EXPECT_FALSE(Tip::I().Get(1));
    EXPECT_THAT(Tip::I().All(), IsEmpty());
    // Both calls tried to load: a failure is not kept, so the file shipped next is found without a
    // Cleanup.
    EXPECT_EQ(test::CountErrors("Load config bytes failed!"), 2);

    Ship("Tip", TipsFile({1}));
    EXPECT_TRUE(Tip::I().Get(1));
}

TEST_F(Tables, CleanupMakesANewContainerAndLeavesAHeldOneWorking)
{
    Ship("Tip", TipsFile({1}));
    const Ptr<Tip::Container> held = &Tip::I();
    // This check loads the file of row 1 before it is replaced; the held container must go on with
    // what it read.
    ASSERT_TRUE(held->Contains(1));

    Ship("Tip", TipsFile({2}));
    ConfigSet::Cleanup();
    Step();
    EXPECT_THAT(IdsOf(Tip::I().All()), ElementsAre(2));
    EXPECT_THAT(IdsOf(held->All()), ElementsAre(1));
}

TEST_F(Tables, AUniqueIndexKeepsTheLaterRow)
{
    // (5, 1) is row 1 and then row 2; (5, 2) is the missing row 3.
    const Bytes entries = {0x06, 0x0a, 0x02, 0x02, 0x0a, 0x02, 0x04, 0x0a, 0x04, 0x06};
    XCfg::BuildingLevel::Container levels(BytesSource(IndexedFile(OneIndex("BuildingIDLevel", entries))));

    EXPECT_EQ(levels.GroupByBuildingIDLevel(5, 1)->Id, 2);
    // A pair that the index lacks gives no row and no warning, whereas an indexed Id without a row
    // is logged.
    EXPECT_FALSE(levels.GroupByBuildingIDLevel(1, 5));
    EXPECT_EQ(Log.Count("not found"), 0);
    EXPECT_FALSE(levels.GroupByBuildingIDLevel(5, 2));
    EXPECT_EQ(Log.Count("Config BuildingLevel id:3 not found!"), 1);
}

TEST_F(Tables, AByteKeyIsOneRawByte)
{
    // 0xc8 is 200 when read raw. As a varint, its high bit would join it to the next byte and
    // leave the entry without an Id.
    XCfg::ChapterSubtitles::Container titles(BytesSource(IndexedFile(OneIndex("ChapterGroup", {0x02, 0xc8, 0x04}))));
    EXPECT_EQ(titles.GroupByChapterGroup(200)->Id, 2);
}

TEST_F(Tables, AGroupedIndexGathersItsEntriesOnceEvenAfterAFailedLoad)
{
    // Scene 4 has the rows 2 and 3, and in a second entry row 1.
    const Bytes file = IndexedFile(OneIndex("SceneId", {0x04, 0x08, 0x04, 0x04, 0x06, 0x08, 0x02, 0x02}));
    auto& lines = XCfg::NpcDialogue::I();

    test::ExpectError(kReadError);
    test::ExpectError("Load config bytes failed!");
    // These 24 bytes hold the whole index block of 20 and the four bytes after it, but no row
    // count, so the load fails after the index. Groups left over from it would double the result
    // of the next load.
    Ship("NpcDialogue", Bytes(file.begin(), file.begin() + 24));
    EXPECT_THAT(lines.GroupBySceneId(4), IsEmpty());

    Ship("NpcDialogue", file);
    // Both entries of scene 4 join in file order, and the missing row 3 keeps its place as -1.
    EXPECT_THAT(IdsOf(lines.GroupBySceneId(4)), ElementsAre(2, -1, 1));
    EXPECT_THAT(lines.GroupBySceneId(5), IsEmpty());
    lines.Clear();
    EXPECT_THAT(IdsOf(lines.GroupBySceneId(4)), ElementsAre(2, -1, 1));
}

TEST_F(Tables, AnUnknownIndexFailsTheLoad)
{
    test::ExpectError(std::string(kReadError) + "Chapter has no index 'Other'");
    test::ExpectError("Load config bytes failed!");
    EXPECT_EQ(XCfg::Chapter::Container(BytesSource(IndexedFile(OneIndex("Other", {})))).Count(), 0);
    // A file may leave out the indexes of its table: with an index count of 0, both rows still
    // load.
    EXPECT_EQ(XCfg::Chapter::Container(BytesSource(IndexedFile({0, 0, 0, 0}))).Count(), 2);
}

TEST_F(Tables, AnIdleTableIsReleasedOnceAndItsRowsOutliveThat)
{
    Ship("Tip", TipsFile({1}));
    const Ptr<Tip> held = Tip::I().Get(1);

    // Ten seconds are short of the 12,000 ms interval and the Get starts it afresh, so 20 seconds
    // in all release nothing. In the next 30 the table goes once, and without a new use it is not
    // released again.
    PassSeconds(10);
    EXPECT_EQ(Tip::I().Get(1), held);
    PassSeconds(10);
    EXPECT_EQ(Log.Count("type: Tip"), 0);
    PassSeconds(30);
    EXPECT_EQ(Log.Count("type: Tip"), 1);
    EXPECT_EQ(Log.Count("type: Tip, CleanInterval: 12000, Cnt: 1"), 1);

    EXPECT_NE(Tip::I().Get(1), held);
    EXPECT_EQ(Tip::I().Get(1)->Content.Id, held->Content.Id);
}

TEST_F(Tables, NothingIsReleasedWhileTheGameStandsStillOrFromAnotherSource)
{
    Ship("Tip", TipsFile({1}));
    Tip::Container own(BytesSource(TipsFile({1})));
    const Ptr<Tip> ownRow = own.Get(1);
    const Ptr<Tip> sharedRow = Tip::I().Get(1);

    engine::Time::SetTimeScale(0);
    PassSeconds(30);
    EXPECT_EQ(Tip::I().Get(1), sharedRow);

    // Thirty seconds are well past the interval, so `own` would lose its row here if containers
    // with a source of their own were released too.
    engine::Time::SetTimeScale(1);
    PassSeconds(30);
    EXPECT_EQ(own.Get(1), ownRow);
}

TEST_F(Tables, ATableThatKeepsComingBackIsReportedAtItsEleventhRelease)
{
    Ship("Tip", TipsFile({1}));
    for (int release = 1; release <= 11; ++release) {
        if (release == 11) {
            test::ExpectError("type: Tip, CleanInterval: 12000, Cnt: 11");
        }
        Tip::I().Get(1);
        // Twelve steps of one second just reach the interval, so each round ends in a release.
        PassSeconds(12);
    }
    EXPECT_EQ(test::CountErrors(), 1);
}

// A next run of the engine in the process, such as a second boot, counts its own releases on its own clock.
TEST_F(Tables, TheReleasesOfARunEndWithIt)
{
    Ship("Tip", TipsFile({1}));
    for (int release = 1; release <= 10; ++release) {
        Tip::I().Get(1);
        PassSeconds(12);
    }
    ASSERT_EQ(Log.Count("type: Tip, CleanInterval: 12000, Cnt: 10"), 1);

    engine::FrameLoop::Shutdown();
    Tip::I().Get(1);
    PassSeconds(12);
    EXPECT_EQ(Log.Count("Cnt: 11"), 0);
    EXPECT_EQ(Log.Count("type: Tip, CleanInterval: 12000, Cnt: 1"), 3)
        << "the first and the tenth release of the first run, and the first of the next";
    EXPECT_EQ(test::CountErrors(), 0);
}

TEST_F(Tables, ALanguageFileServesTheLocalization)
{
    Ship("en", WriteTexts({{"LC_HELLO", "Ahoy"}}));
    // The localization gets its texts through this hook, so it has to be set before the lookup.
    QEL::LocalizationMgr::I18NLoadHook = ConfigUtil::LoadLanguage;
    EXPECT_EQ(QEL::LocalizationMgr::ToLocalization(I18n{"LC_HELLO"}), "Ahoy");
    EXPECT_EQ(QEL::LocalizationMgr::ToLocalization(I18n{}, "fallback"), "fallback");
}

} // namespace
} // namespace Cfg

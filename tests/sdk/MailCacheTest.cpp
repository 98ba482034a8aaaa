/*
 * Exercises the mail cache against real files, with each test starting from a cache that was reset
 * and initialised for character "7". Tests fill it through Save, act on it through the static
 * MailCacheManager, and then check both its answers and the files on the disk. Two calls recur:
 * Flush comes before a look at the files, since writes are queued, and Reset plays the end of a
 * process, after which the cache must rely on what the disk holds. For the order of the writes
 * themselves, FileChanges listens to the folders and the test replays its events one by one.
 */
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/mail/MailCacheManager.h"
#include "support/base/GoneWriter.h"
#include "support/core/CoreTest.h"
#include "support/engine/ScopedFolders.h"

#include <map>
#include <set>
#include <sys/inotify.h>
#include <unistd.h>

namespace test {
namespace {

using namespace ZUB;
using testing::ElementsAre;

/// The cache on its own, without a server: requests fail at once for want of a character token.
class MailCacheTest : public CoreTest
{
protected:
    MailCacheTest()
    {
        // The id is set before Init because the cache's character folder is named after it. Reset
        // comes before Init so that nothing a former test left in the static manager is carried
        // over.
        V3SDKManager::Instance().CharacterInfo.CharacterId = "7";
        MailCacheManager::Reset();
        MailCacheManager::Init();
    }

    void TearDown() override
    {
        // Reverses the constructor. The character id is cleared only after DeInit and Reset, so
        // both still run under the id that the cache was started with.
        MailCacheManager::DeInit();
        MailCacheManager::Reset();
        V3SDKManager::Instance().CharacterInfo.CharacterId.clear();
        CoreTest::TearDown();
    }

    static Ptr<MailData> Mail(int64_t id, int32_t box, double createTime, int32_t flags = 0, int32_t attachment = 1)
    {
        // Starts from an empty JSON object and sets just the fields that these tests depend on.
        // The create time matters even where a test seems to ignore it, as pages are sorted by it,
        // newest first.
        Ptr<MailData> mail = New<MailData>(Json::Object());
        mail->Base->MailId = id;
        mail->Base->BoxId = box;
        mail->Base->CreateTime = createTime;
        mail->Base->Flags = flags;
        mail->HasAttachment = attachment;
        return mail;
    }

    static void Save(const std::vector<Ptr<MailData>>& mails)
    {
        for (const Ptr<MailData>& mail : mails) {
            MailCacheManager::SaveMail(mail);
        }
        // SaveMail is called per mail, the box map is saved once for the whole batch. Nothing is
        // flushed here, so a test that looks at files must call Flush itself.
        MailCacheManager::SaveBoxMailIDList();
    }

    static std::string MailFile(int64_t id, int32_t box)
    {
        return MailCacheManager::GetMailCachingDataPath("mail_" + std::to_string(id), box);
    }

    // As a member it is built before the constructor's body calls Init, and destroyed only after
    // TearDown has shut the cache down.
    ScopedFolders Installation;
};

// A kill in the middle of a write leaves the write's temporary file. The cache may never write or read that file
// again: the first write of its box map, say, or a box map that the next sync empties and deletes. Its first access in
// a process removes them all, but for those of writers that still run.
TEST_F(MailCacheTest, TheFirstAccessRemovesWhatKilledWritesLeftAnywhereInTheCache)
{
    const std::string character = Path::GetDirectoryName(MailCacheManager::GetCachingDataPath("x", true));
    const std::string box = Path::GetDirectoryName(MailFile(77, 4));
    const pid_t gone = test::GoneWriter();
    // One leftover for each level: the character's folder, a box's folder and the root of the
    // cache. Each name carries the id of a writer that is gone.
    const std::vector<std::string> left = {
        Format("{0}/{1}.{2}.tmp", character, MailCacheManager::MailBoxCacheKey, gone),
        Format("{0}/mail_77.{1}.tmp", box, gone),
        Format("{0}/{1}.{2}.tmp", MailCacheManager::CachingDataPath(), "other", gone),
    };
    // Two names that must survive: the first carries the id of the running thread, so its writer
    // is still alive, and the second has "copy" where a writer's id would stand.
    const std::vector<std::string> kept = {
        Format("{0}/{1}.{2}.tmp", character, MailCacheManager::MailIDListCacheKey, ::gettid()),
        Format("{0}/mail_78.copy.tmp", box),
    };
    // The leftovers are planted while the cache is shut down. The Reset further down makes the
    // next access count as the first one again, without which the removal would not be due.
    MailCacheManager::DeInit();
    for (const std::string& path : left) {
        File::WriteText(path, "half");
    }
    for (const std::string& path : kept) {
        File::WriteText(path, "half");
    }

    // The next process.
    MailCacheManager::Reset();
    MailCacheManager::Init();
    // This load is the first access and so sets off the removal. It returns an empty map because
    // no box map was ever saved, only a half-written temporary one.
    EXPECT_TRUE(MailCacheManager::LoadBoxMailIDList().empty());
    for (const std::string& path : left) {
        EXPECT_FALSE(File::Exists(path)) << path;
    }
    for (const std::string& path : kept) {
        EXPECT_TRUE(File::Exists(path)) << path;
    }
}

TEST_F(MailCacheTest, APageStartsAfterItsStartMail)
{
    // Saved out of order on purpose. By create time the box reads 9, 7, 5, 3, so a page of two
    // after mail 7 is 5 and 3, after 5 only 3 is left, and after 3 nothing. Start 0 and the
    // unknown start 42 both give the first page.
    Save({Mail(3, 1, 30), Mail(9, 1, 90), Mail(5, 1, 50), Mail(7, 1, 70)});
    const std::vector<std::pair<int64_t, std::vector<int64_t>>> pages{
        {0, {9, 7}}, {7, {5, 3}}, {3, {}}, {5, {3}}, {42, {9, 7}}};
    for (const auto& [start, expected] : pages) {
        EXPECT_EQ(MailCacheManager::GetMailIDListWith(1, start, 2), expected) << start;
    }
    EXPECT_EQ(MailCacheManager::GetBiggestMailID(), 9);
    EXPECT_EQ(MailCacheManager::GetBoxID(42), MailCacheManager::BoxIdNotFound);
}

TEST_F(MailCacheTest, FlagsOnlyGrowFromAnnouncementsAndEmptyBoxesAreNotCounted)
{
    Save({Mail(1, 2, 10, 1), Mail(2, 2, 20), Mail(3, 3, 30)});
    // Mail 1 keeps its flags 1 although 0 is announced, mail 2 goes from 0 to 8, and the unknown
    // mail 42 is passed over without creating an entry.
    MailCacheManager::UpdateFlags({{.nmid = 1, .flags = 0}, {.nmid = 2, .flags = 8}, {.nmid = 42, .flags = 1}});
    // Mail 3 was alone in box 3, so that box is now empty: it drops out of GetBoxInfo and has no
    // page to load.
    MailCacheManager::RemoveMail({3});
    EXPECT_THAT(MailCacheManager::GetBoxInfo(), ElementsAre(BoxInfo{.BoxId = 2, .UnReadNum = 1, .TotalNum = 2}));
    EXPECT_FALSE(MailCacheManager::LoadMails(3, 0, 10));
    EXPECT_EQ(MailCacheManager::LoadMails({1, 2}, 2).at(0)->Base->Flags, 1);
    EXPECT_EQ(MailCacheManager::LoadMails({1, 2}, 2).at(1)->Base->Flags, 8);
}

TEST_F(MailCacheTest, ABoxIsEmptiedOnDiskAndStaysListed)
{
    Save({Mail(1, 2, 10, 1), Mail(2, 2, 20, 1, 2), Mail(3, 2, 30, 0)});
    // With true, only mail 1 goes, having flags 1 and attachment 1. Mail 2 stays for its
    // attachment value 2 and mail 3 for its flags 0. The later call without the argument removes
    // these two as well.
    MailCacheManager::RemoveMailWithBoxId(2, true);
    EXPECT_EQ(MailCacheManager::GetMailIDListWith(2, 0, 10), (std::vector<int64_t>{3, 2}));
    MailCacheManager::RemoveMailWithBoxId(2);
    MailCacheManager::Flush();
    // The emptied box must keep its key with an empty list, which differs from a box that the map
    // does not know.
    EXPECT_TRUE(MailCacheManager::LoadBoxMailIDList().contains(2));
    EXPECT_TRUE(MailCacheManager::LoadBoxMailIDList().at(2).empty());
    for (const int64_t id : {1, 2, 3}) {
        EXPECT_FALSE(File::Exists(MailFile(id, 2))) << id;
    }
}

TEST_F(MailCacheTest, MovedMailsLeaveTheirOldFiles)
{
    Save({Mail(1, 4, 10), Mail(2, 4, 20)});
    MailCacheManager::MoveMail({1}, 1);
    MailCacheManager::Flush();
    EXPECT_EQ(MailCacheManager::GetBoxID(1), 1);
    EXPECT_FALSE(File::Exists(MailFile(1, 4)));
    EXPECT_TRUE(File::Exists(MailFile(1, 1)));
}

/// The changes that the cache's files go through in a folder, in their order: "+name" for a file that is renamed into
/// place (as the crash-safe writes do), "-name" for one that is deleted.
class FileChanges
{
public:
    // Non-blocking, so that Read ends when no events are left instead of waiting for more. One
    // inotify instance serves all the folders, which puts their events into a single queue and
    // keeps their order across folders. A folder must exist before it can be watched.
    explicit FileChanges(const std::vector<std::string>& folders) : m_Inotify(inotify_init1(IN_NONBLOCK))
    {
        for (const std::string& folder : folders) {
            m_Folders[inotify_add_watch(m_Inotify, folder.c_str(), IN_MOVED_TO | IN_DELETE)] = folder;
        }
    }
    // The object owns the descriptor, and a copy would close it a second time.
    FileChanges(const FileChanges&) = delete;
    FileChanges& operator=(const FileChanges&) = delete;
    ~FileChanges() { close(m_Inotify); }

    std::vector<std::string> Read()
    {
        std::vector<std::string> changes;
        // The buffer is read as inotify_event structures, hence the alignment. One read may return
        // many events, but never part of one.
        alignas(inotify_event) char buffer[16384];
        for (ssize_t count; (count = read(m_Inotify, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < count;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                changes.push_back(std::string(event->mask & IN_DELETE ? "-" : "+") +
                                  Path::Combine(m_Folders[event->wd], event->name));
                // Events vary in size: the name follows the fixed part and takes event->len bytes,
                // padding included.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return changes;
    }

private:
    int m_Inotify;
    std::map<int, std::string> m_Folders;
};

TEST_F(MailCacheTest, AMovedMailHasItsFileWhereverTheBoxMapOnTheDiskListsIt)
{
    for (const int32_t box : {1, 4}) {
        // The same box too, where the file is only rewritten.
        Save({Mail(1, 4, 10), Mail(2, 1, 20)});
        // The writes of Save must be finished before the watches start, or they would show up
        // among the steps of the move. The second round's Save also puts mail 1 back into box 4.
        MailCacheManager::Flush();
        const std::string boxMap = MailCacheManager::GetCachingDataPath(MailCacheManager::MailBoxCacheKey, true);
        FileChanges changes({Path::GetDirectoryName(boxMap), Path::GetDirectoryName(MailFile(1, 4)),
                             Path::GetDirectoryName(MailFile(2, 1))});
        MailCacheManager::MoveMail({1}, box);
        MailCacheManager::Flush();

        // A kill may stop the writes after any of these steps.
        std::set<std::string> files{MailFile(1, 4)};
        std::string listed = MailFile(1, 4);
        const std::vector<std::string> steps = changes.Read();
        for (const std::string& step : steps) {
            if (step.substr(1) == boxMap) {
                listed = MailFile(1, box);
            } else if (step.starts_with('+')) {
                files.insert(step.substr(1));
            } else {
                files.erase(step.substr(1));
            }
            EXPECT_TRUE(files.contains(listed)) << "after " << step << ", box " << box;
        }
        EXPECT_EQ(listed, MailFile(1, box)) << testing::PrintToString(steps);
        // When the target is box 4 itself, the old path is also the new one and must not be
        // deleted.
        EXPECT_EQ(File::Exists(MailFile(1, 4)), box == 4);
        EXPECT_TRUE(File::Exists(MailFile(1, box)));
    }
}

TEST_F(MailCacheTest, AMoveIsOnTheDiskBeforeItLeavesAndStaysInDoubtUntilTheServerTells)
{
    Save({Mail(1, 4, 10), Mail(2, 4, 20), Mail(3, 4, 30)});
    const std::string boxMap = MailCacheManager::GetCachingDataPath(MailCacheManager::MailBoxCacheKey, true);
    std::optional<std::vector<int64_t>> onDisk;
    // The callback reads the box map from the disk at the moment it is called, which shows that
    // the moves were already recorded there. It writes to a local by reference, so onDisk is
    // checked only after Flush and Step.
    MailCacheManager::RecordMoves({1, 2},
                                  [&] { onDisk = MailCacheManager::ParseBoxMap(File::ReadText(boxMap))->Moves; });
    // Under way, they are nobody's to settle.
    EXPECT_TRUE(MailCacheManager::UnsettledMoves().empty());
    MailCacheManager::Flush();
    Step(0);
    EXPECT_EQ(onDisk, std::vector<int64_t>({1, 2}));
    MailCacheManager::RecordMoves({3}, nullptr);

    // Mails 1 and 2 got no answer, 3 did; and the process ends.
    MailCacheManager::EndMoves({1, 2}, false);
    MailCacheManager::EndMoves({3}, true);
    MailCacheManager::Flush();
    MailCacheManager::Reset();
    EXPECT_EQ(MailCacheManager::UnsettledMoves(), std::vector<int64_t>({1, 2}));

    // The server has mail 1 in box 6, and mail 2 no more. An answer that comes while mail 1 moves again is not
    // trusted for it, and the earlier doubt stays after that move's answer.
    MailCacheManager::RecordMoves({1}, nullptr);
    MailCacheManager::SettleBoxes({1}, {Mail(1, 6, 10)});
    EXPECT_EQ(MailCacheManager::GetBoxID(1), 4);
    MailCacheManager::EndMoves({1}, true);
    EXPECT_EQ(MailCacheManager::UnsettledMoves(), std::vector<int64_t>({1, 2}));
    // The first list holds the mails asked about, the second what the server returned. Mail 1 is
    // put into box 6, while mail 2 was asked about but not returned and is dropped. Mail 3 is in
    // neither list and stays in box 4.
    MailCacheManager::SettleBoxes({1, 2}, {Mail(1, 6, 10)});
    EXPECT_EQ(MailCacheManager::GetBoxID(1), 6);
    EXPECT_EQ(MailCacheManager::GetBoxID(2), MailCacheManager::BoxIdNotFound);

    MailCacheManager::Flush();
    MailCacheManager::Reset();
    EXPECT_TRUE(MailCacheManager::UnsettledMoves().empty());
    EXPECT_EQ(MailCacheManager::GetMailIDListWith(6, 0, 10), std::vector<int64_t>{1});
    EXPECT_EQ(MailCacheManager::GetMailIDListWith(4, 0, 10), std::vector<int64_t>{3});
    EXPECT_TRUE(File::Exists(MailFile(1, 6)));
    EXPECT_FALSE(File::Exists(MailFile(1, 4)));
}

TEST_F(MailCacheTest, AMailWhoseFileIsGoneOrSpoiledLeavesItsPageAfterARestart)
{
    Save({Mail(1, 4, 10), Mail(2, 4, 20), Mail(3, 4, 30)});
    // The files must be written before they are tampered with, as a write still queued could
    // restore them. Reset then makes LoadMails depend on the files.
    MailCacheManager::Flush();
    MailCacheManager::Reset();
    File::Delete(MailFile(2, 4));
    File::WriteText(MailFile(3, 4), "{\"version\":1,\"ma");

    const auto page = MailCacheManager::LoadMails(4, 0, 10);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->size(), 1u);
    EXPECT_EQ(page->front()->MailId(), 1);
    // The failed mails leave the id list too, not just the loaded page: 3, 2, 1 becomes 1.
    EXPECT_EQ(MailCacheManager::GetMailIDListWith(4, 0, 10), std::vector<int64_t>{1});
}

TEST_F(MailCacheTest, AWriteQueuedBeforeADeletionDoesNotBringTheFileBack)
{
    // Whether a queued write meets the deletion depends on timing, so the sequence is repeated
    // with 50 different mails, and the files are checked only after everything is flushed.
    for (int round = 0; round < 50; ++round) {
        const Ptr<MailData> mail = Mail(100 + round, 4, round);
        MailCacheManager::SaveMail(mail);
        MailCacheManager::UpdateMail(mail);
        MailCacheManager::RemoveMail({mail->MailId()});
    }
    MailCacheManager::Flush();
    for (int round = 0; round < 50; ++round) {
        EXPECT_FALSE(File::Exists(MailFile(100 + round, 4))) << round;
    }
}

TEST_F(MailCacheTest, ACharacterIdIsOnePlainFolderName)
{
    // Each slash becomes %2F, so the id cannot add folder levels. The dots may stay, since behind
    // "character_" they no longer form a step to the parent folder.
    V3SDKManager::Instance().CharacterInfo.CharacterId = "../x/7";
    const std::string path = MailCacheManager::GetCachingDataPath("mail_id_list", true);
    EXPECT_EQ(path, MailCacheManager::CachingDataPath() + "/character_..%2Fx%2F7/mail_id_list");
}

} // namespace
} // namespace test

/*
 * Runs the patcher from end to end against a server in a sandbox. The client starts on packaged
 * content, a changed version is published, and the client checks, downloads and reloads. Check
 * yields the files that differ, Patch takes these and records the version after fetching them, and
 * R::Reload makes the running client use them. Many tests spoil one stage, by a fault in the
 * server's answers or by damage to a file on disk, and then look at the recorded version, the
 * requests made and the texts loaded. Several then expect a later attempt to go through.
 */
#include "assets/AssetSystemConfig.h"
#include "assets/patch/ChangeList.h"
#include "assets/patch/IAssetPatcher.h"
#include "base/bytes/Encoding.h"
#include "base/crypto/Hash.h"
#include "base/crypto/SecureRandom.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/Format.h"
#include "engine/assets/TextAsset.h"
#include "engine/http/Http.h"
#include "engine/platform/Folders.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/RawImage.h"
#include "publisher/VersionFileWriter.h"
#include "sandbox/Sandbox.h"
#include "sandbox/content/ContentService.h"
#include "sandbox/http/HttpHost.h"
#include "support/assets/AssetsTest.h"
#include "support/assets/OneFilePatch.h"

#include <filesystem>
#include <mutex>

namespace QEL::AssetSystem {
namespace {

using sandbox::ContentService;
using sandbox::HttpFault;
using testing::ElementsAre;
using testing::IsEmpty;
using enum PatchStatusCode;

// Without a folder line the paths are bare, as in Left and flag.png. Left and Right share the text
// old but lie in separate bundles, so replacing old changes exactly two files.
constexpr const char* kContent = R"(
bundle: icons
sprite flag: {size: 8, fill: "#ff0000"}
bundle: left
text Left: old
bundle: right
text Right: old
bundle: hut
template Hut: {size: 10, RawImage: none}
)";

// Each test begins with a client that runs on the packaged content and has recorded no patch
// version, next to a server of its own.
class PatcherTest : public test::AssetsTest
{
protected:
    PatcherTest()
    {
        m_Content.Bake();
        test::StartAssets(*this);
    }

    /// Publishes the packaged content with one piece of its source replaced throughout.
    void Publish(const std::string& version, std::string_view from, std::string_view to)
    {
        // The replacement starts from kContent and not from the version published before, so
        // versions do not build on each other: after 2 has turned old into two, version 3 must
        // again replace old.
        m_Content.Write("test/test.yaml", Replace(kContent, from, to));
        m_Content.Publish(Cdn.VersionFolder(version));
    }

    PatchTask Check(const std::string& version)
    {
        // Setup names the version that the following Check, and then Patch, work towards, so a
        // test goes through Check before it patches.
        R::AssetPatcher().Setup(Cdn.CdnUrl() + "/patch", version);
        return Await(R::AssetPatcher().Check({}));
    }

    PatchStatus Patch(const PatchTask& task, IAssetPatcher::Progress progress = {})
    {
        return Await(R::AssetPatcher().Patch(task.ChangedFiles, std::move(progress), {}));
    }

    void UpdateTo(const std::string& version)
    {
        // A failed ASSERT leaves only this helper, so the test itself goes on. The reload is
        // needed because a finished patch alone does not change what the running client has
        // loaded.
        ASSERT_EQ(Patch(Check(version)).Code, Success);
        Await(R::Reload());
    }

    /// The names of the files asked for since the last call.
    std::vector<std::string> TakeRequests()
    {
        std::vector<std::string> names;
        for (const sandbox::Request& request : Servers.Http().Journal()) {
            names.push_back(Split(request.Path, '/').back());
        }
        // Clearing the journal lets a test call this just to forget earlier requests, and then see
        // only those of its next step.
        Servers.Http().ClearJournal();
        return names;
    }

    static std::string Texts()
    {
        // Three letters tell old, new and two apart, so a test may append a long tail to a text
        // and still compare it here.
        return R::Load<TextAsset>("Left")->Text.substr(0, 3) + " " + R::Load<TextAsset>("Right")->Text.substr(0, 3);
    }

    static bool FlagIsBlue()
    {
        const Ptr<Sprite> flag = R::Load<Sprite>("flag.png");
        // The sprite is a part of its sheet, so the pixel is taken at the centre of its area, away
        // from the edges. Blue is 255 for #0000ff and 0 for #ff0000.
        const Vector2 centre = flag->Area.Center();
        return flag->Sheet.As<Texture2D>()->GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)).b == 255;
    }

    sandbox::Sandbox Servers;
    // Refers into Servers, which must therefore be declared first.
    ContentService& Cdn = Servers.Get<ContentService>();

private:
    test::PackagedContent m_Content{kContent};
};

TEST_F(PatcherTest, AChangedSpriteIsPatchedWithProgressAndUsedAtOnceAndAtTheNextStart)
{
    Publish("2", "#ff0000", "#0000ff");
    // Loads the old sprite on purpose: publishing alone changes nothing for the client, and the
    // reload later has a loaded bundle to replace.
    EXPECT_FALSE(FlagIsBlue());

    const PatchTask task = Check("2");
    ASSERT_EQ(task.ChangedFiles.size(), 1);
    // While a file is still to be fetched, Check must not record the version; that is left to
    // Patch.
    EXPECT_EQ(R::ResVersionFromFile(), "");
    std::pair<int64_t, int64_t> progress;
    EXPECT_EQ(Patch(task, [&](int64_t received, int64_t total) { progress = {received, total}; }).Code, Success);
    const int64_t size = File::Size(Cdn.VersionFolder("2") + "/bundles/icons.ab");
    // The last progress report has to reach the full size of the one changed bundle.
    EXPECT_EQ(progress, std::pair(size, size));
    EXPECT_THAT(TakeRequests(), ElementsAre("assetlist.bytes", "icons.ab"));
    Await(R::Reload());
    EXPECT_TRUE(FlagIsBlue());

    RestartAssets();
    EXPECT_EQ(Check("2").Code, Success);
    // After the restart both the list and the bundle come from the cache, so even the list is not
    // asked for again.
    EXPECT_THAT(TakeRequests(), IsEmpty());
    EXPECT_TRUE(FlagIsBlue());
}

TEST_F(PatcherTest, AReloadFollowsTheNewManifest)
{
    // Cuts into the template's line: Hut now shows the texture thatch, which lies in the new
    // bundle straw. The hut bundle thereby gains a dependency that the packaged manifest lacks.
    Publish("2", "none}", "thatch}\nbundle: straw\ntexture thatch: {size: 4, fill: '#ffff00'}");
    const Ref<Node> before = R::Load<Node>("Hut.prefab");
    UpdateTo("2");
    EXPECT_EQ(R::Load<Node>("Hut.prefab")->GetComponent<RawImage>()->GetTexture()->Name, "thatch");
    // A node made before the reload must outlive the change of its bundle.
    EXPECT_TRUE(before);

    Await(R::Reload());
    // Now straw is loaded and hut depends on it, so the second reload has to leave it alone and
    // says so. The count of one shows that the first reload had no such case.
    EXPECT_EQ(Log.Count("can't reload bundle bundles/straw.ab because it is depended by bundles/hut.ab"), 1);
}

TEST_F(PatcherTest, AnUnchangedAssetIsFoundInTheBundleThatItHasMovedTo)
{
    // Left moves to the bundle right with its text unchanged, and Extra fills its old place. The
    // new list must lead to the new bundle although the asset is the same.
    Publish("2", "text Left: old\nbundle: right", "text Extra: x\nbundle: right\ntext Left: old");
    UpdateTo("2");
    EXPECT_EQ(Texts(), "old old");
}

TEST_F(PatcherTest, ACorruptOrCutDownloadFailsAndTheRetryFetchesOnlyThatFile)
{
    // The error's text serves three times: as the name of the version, as the new content and as
    // the message expected. Garbage is noticed by its hash, a cut file by its size.
    for (const auto& [fault, error] : {std::pair(HttpFault::Garbage, "hash error"), {HttpFault::Cut, "size error"}}) {
        const std::string version = error;
        const std::string before = R::ResVersionFromFile();
        Publish(version, "old", error);
        test::ExpectError(error);
        // Three faults use up the download's attempts, so the patch fails, yet the retry below
        // meets a sound server.
        Servers.Http().SetFault(ContentService::PathOf(version, "bundles/left.ab"), fault, 3);

        const PatchStatus failed = Patch(Check(version));
        EXPECT_EQ(failed.Code, DownloadFileError);
        EXPECT_THAT(failed.DownloadFailedFiles, ElementsAre(testing::Field(&FileInfo::Name, "bundles/left.ab")));
        EXPECT_EQ(R::ResVersionFromFile(), before);

        TakeRequests();
        UpdateTo(version);
        // The patch changed both left.ab and right.ab. The latter arrived in the failed attempt
        // and is kept, so only the list and left.ab are asked for.
        EXPECT_THAT(TakeRequests(), ElementsAre("assetlist.bytes", "left.ab"));
        EXPECT_EQ(R::Load<TextAsset>("Left")->Text, error);
    }
}

// A page, an empty answer, a loop of redirects or a server's error in place of the list or of a file fails that step
// and records nothing; once the server answers again, the patch goes through.
TEST_F(PatcherTest, AnAnswerOfAnotherKindFailsItsStepAndRecordsNothing)
{
    test::AllowError("");
    int round = 0;
    for (const HttpFault fault : sandbox::kUnexpectedAnswers) {
        // Every round needs a version of its own, 10 and then 11 and so on, because the one before
        // has been installed by the end of its round.
        const std::string version = std::to_string(10 + round++);
        const std::string before = R::ResVersionFromFile();
        Publish(version, "old", "left " + version);
        // The star covers the list as well, so Check fails. Afterwards the faults are cleared and
        // set for one bundle only, which lets Check pass and makes Patch fail.
        Servers.Http().SetFault(ContentService::PathOf(version, "*"), fault);
        EXPECT_EQ(Check(version).Code, RemoteVersionFileError) << static_cast<int>(fault);
        Servers.Http().ClearFaults();
        const PatchTask check = Check(version);
        Servers.Http().SetFault(ContentService::PathOf(version, "bundles/left.ab"), fault);
        EXPECT_EQ(Patch(check).Code, DownloadFileError) << static_cast<int>(fault);
        EXPECT_EQ(R::ResVersionFromFile(), before) << static_cast<int>(fault);
        Servers.Http().ClearFaults();
        UpdateTo(version);
        EXPECT_EQ(R::Load<TextAsset>("Left")->Text, "left " + version) << static_cast<int>(fault);
    }
}

TEST_F(PatcherTest, AClientKilledAtAnyPointStartsOnTheOldVersionOrTheNew)
{
    Publish("2", "old", "two");
    UpdateTo("2");
    // The tail of 8000 random hex digits cannot be packed away, so the download comes in several
    // chunks and gives several moments to copy.
    Publish("3", "old", "new" + ToHex(SecureRandomBytes(4000)));

    // A kill leaves the disk as it is, so a copy of the folder stands for one: after each chunk and each step.
    const TemporaryFolder copies;
    int count = 0;
    std::mutex mutex;
    // The defaults let one lambda serve both as the progress callback and as a plain call between
    // steps. The lock keeps the numbering and the copying together should reports overlap.
    const auto kill = [&](int64_t = 0, int64_t = 0) {
        const std::scoped_lock lock(mutex);
        std::filesystem::copy(Folders::Persistent(), copies / ToString(count++),
                              std::filesystem::copy_options::recursive);
    };
    const PatchTask task = Check("3");
    kill();
    Patch(task, kill);
    kill();
    // Makes sure that copies were taken during the download and not only around it.
    ASSERT_GT(count, 6);

    for (int i = 0; i < count; ++i) {
        // Each copy in turn becomes the persistent folder, and the restart then reads it as a
        // client would after the kill.
        Folders::Set({Folders::ReadOnly(), copies / ToString(i), Folders::Temporary()});
        RestartAssets();
        // Only the last copy was taken after Patch had returned. With 8 copies, 0 to 6 must show
        // the old texts and 7 the new ones; a mix such as new two would mean that a half-finished
        // patch was used.
        EXPECT_EQ(Texts(), i + 1 < count ? "two two" : "new new") << i;
        UpdateTo("3");
        EXPECT_EQ(Texts(), "new new") << i;
    }
}

TEST_F(PatcherTest, ACheckThatFindsAllInTheCacheRecordsTheVersionOrSaysThatItCannot)
{
    const auto rewrite = [](Data& fields) { fields.Set("Text", "new"); };
    const FileInfo file = test::MakeOneFilePatch(Cdn.VersionFolder("9"), "Left", rewrite);
    // Versions 9 and 10 hold the same changed file, so a client on 9 already has all that 10
    // needs.
    test::MakeOneFilePatch(Cdn.VersionFolder("10"), "Left", rewrite);
    UpdateTo("9");
    EXPECT_EQ(Texts(), "new old");
    EXPECT_THAT(Check(Cdn.NewestVersion()).ChangedFiles, IsEmpty());
    // With nothing to fetch there is no call of Patch, so Check itself has to record the version.
    EXPECT_EQ(R::ResVersionFromFile(), "10");

    File::Delete(R::Cfg().Patch.VersionFileName);
    // A folder in place of the version file makes writing it fail, while the cache stays whole.
    Directory::Create(R::Cfg().Patch.VersionFileName);
    test::ExpectError("IoError");
    test::ExpectError("change version failed, target: 9, current: ");
    EXPECT_EQ(Check("9").Code, ChangeVersionError);

    // Cached files are named by their hash. Spoiling this one gives Check a file to fetch again,
    // so the failure to record the version now comes from Patch instead.
    File::WriteText(R::Cfg().Patch.CacheFileDB + "/" + file.Hash, "rotten");
    const PatchTask again = Check("9");
    EXPECT_EQ(again.ChangedFiles.size(), 1);
    EXPECT_EQ(Patch(again).Code, ChangeVersionError);
}

TEST_F(PatcherTest, ALostListFallsBackToThePackagedOneAndIsFetchedAgain)
{
    Publish("2", "old", "new");
    UpdateTo("2");
    const std::string list = R::Cfg().Patch.VersionListPath("2");
    test::ExpectError("LZ4");
    // The second way of losing the list needs the first round to have restored it, which the check
    // and the reload at the end of the round do.
    for (const Action<>& lose : {Action<>([&] { File::WriteText(list, "damaged"); }), {[&] { File::Delete(list); }}}) {
        lose();
        RestartAssets();
        // The bundles of version 2 are still in the cache, but without their list the client must
        // not use them and runs on the packaged content, with no version recorded.
        EXPECT_EQ(Texts(), "old old");
        EXPECT_EQ(R::ResVersionFromFile(), "");

        TakeRequests();
        EXPECT_EQ(Check("2").Code, Success);
        // Only the list is missing, so Check fetches it and finds the bundles in the cache; no
        // patch is needed before the reload.
        EXPECT_THAT(TakeRequests(), ElementsAre("assetlist.bytes"));
        Await(R::Reload());
        EXPECT_EQ(Texts(), "new new");
    }
}

TEST_F(PatcherTest, AFileOfTheCurrentVersionThatIsDeletedCutOrDamagedIsFetchedAgainAtTheNextStart)
{
    Publish("2", "old", "new");
    UpdateTo("2");
    const std::vector<std::string> cached = Directory::GetFiles(R::Cfg().Patch.CacheFileDB);
    ASSERT_EQ(cached.size(), 2U);
    // Applies a change to the bytes in memory and writes them back, for changes that leave the
    // length alone.
    const auto sameSize = [](const std::string& path, const auto& change) {
        std::string bytes = File::ReadText(path);
        change(bytes);
        File::WriteText(path, bytes);
    };
    const Action<const std::string&> damages[] = {
        [](const std::string& path) { File::Delete(path); },
        [](const std::string& path) { File::WriteText(path, File::ReadText(path).substr(0, File::Size(path) / 2)); },
        [](const std::string& path) { File::WriteText(path, ""); },
        // Damages that keep the size, which only the file's hash tells.
        [&](const std::string& path) { sameSize(path, [](std::string& bytes) { bytes[bytes.size() / 2] ^= 0x10; }); },
        [&](const std::string& path) { sameSize(path, [](std::string& bytes) { bytes.back() ^= 0x01; }); },
        [&](const std::string& path) {
            sameSize(path, [](std::string& bytes) { std::fill(bytes.begin(), bytes.end(), '\0'); });
        },
    };
    // Two files times six damages. Each round ends repaired, so the next starts from a whole cache
    // with a single fault in it.
    for (const std::string& path : cached) {
        for (const Action<const std::string&>& damage : damages) {
            damage(path);
            RestartAssets();
            // Drops whatever was asked for during the restart, so that the count below covers only
            // the check and the patch.
            TakeRequests();
            const PatchTask task = Check("2");
            ASSERT_EQ(task.Code, Success);
            ASSERT_EQ(task.ChangedFiles.size(), 1U);
            // A cached file's name is its hash, which shows that the file reported is the one that
            // was damaged.
            EXPECT_EQ(task.ChangedFiles[0].Hash, Path::GetFileName(path));
            EXPECT_EQ(Patch(task).Code, Success);
            EXPECT_EQ(TakeRequests().size(), 2U);
            Await(R::Reload());
            EXPECT_EQ(Texts(), "new new");
        }
    }
    // Whole again, the start asks for nothing.
    RestartAssets();
    TakeRequests();
    EXPECT_EQ(Check("2").Code, Success);
    EXPECT_THAT(TakeRequests(), IsEmpty());
}

TEST(CacheRounds, EachRoundHashesAboutItsBudgetAndRoundsInTurnFindADamageWhereverItLies)
{
    const base::TemporaryFolder cache;
    std::vector<FileInfo> files;
    for (int index = 0; index < 5; ++index) {
        // Each text is ten bytes long: nine characters and one digit. The budgets below are chosen
        // around multiples of ten.
        const std::string text = Format("ten bytes{0}", index);
        files.push_back({Format("{0}.bundle", index), base::Md5Hex(text), static_cast<int32_t>(text.size())});
        File::WriteText(cache / files.back().Hash, text);
    }
    // A budget below one file still hashes one; one that covers them all hashes each once.
    for (const auto& [budget, perRound] :
         {std::pair<int64_t, size_t>{1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {10'000, 5}}) {
        for (size_t damaged = 0; damaged < files.size(); ++damaged) {
            SCOPED_TRACE(Format("budget {0}, damaged file {1}", budget, damaged));
            const std::string path = cache / files[damaged].Hash;
            const std::string whole = File::ReadText(path);
            // The same length filled with another letter, so that only hashing the file can show
            // the damage.
            File::WriteText(path, std::string(whole.size(), 'x'));
            // Starting at 3 of 5 makes the rounds wrap past the end of the list.
            size_t from = 3;
            size_t rounds = 0;
            std::vector<FileInfo> found;
            // The limit on rounds ends the loop even if the damage is never found, and the size
            // check below then fails.
            while (found.empty() && rounds <= files.size()) {
                const HashedRound round = DamagedInCache(files, cache.Root(), from, budget);
                // A round goes on to another file while the bytes hashed are below the budget: 11
                // takes two files, since ten do not reach it. From 3 it thus covers 3 and 4, and
                // the next begins at (3 + 2) % 5 = 0.
                EXPECT_EQ(round.Next, (from + perRound) % files.size());
                from = round.Next;
                found = round.Damaged;
                ++rounds;
            }
            ASSERT_EQ(found.size(), 1U);
            EXPECT_EQ(found[0].Hash, files[damaged].Hash);
            // The number of files divided by those per round, rounded up: with two per round, (5 +
            // 2 - 1) / 2 = 3 rounds at most.
            EXPECT_LE(rounds, (files.size() + perRound - 1) / perRound);
            // Restores the file, so that the next pass has one damaged file again.
            File::WriteText(path, whole);
        }
    }
}

TEST_F(PatcherTest, NamesFromTheServerCannotLeadOutOfTheCache)
{
    // The last name needs its explicit length of 3, or the string would end at the NUL and become
    // the harmless a.
    for (const std::string& version : std::vector<std::string>{"", ".", "..", "../2", "a\\b", {"a\0b", 3}}) {
        EXPECT_EQ(Check(version).Code, IllegalVersion) << version;
    }
    // An illegal name must be refused before a single request is sent.
    EXPECT_THAT(TakeRequests(), IsEmpty());

    // A hash from the list becomes a file name in the cache, so one that holds a path, has
    // capitals or is 33 characters long makes the whole list invalid.
    for (const std::string& hash : {std::string("../current_version.txt"), Repeat("A", 32), Repeat("a", 33)}) {
        File::WriteBytes(Cdn.VersionFolder("2") + "/assetlist.bytes",
                         publisher::WriteVersionFile({{.FileHash = hash}}));
        const PatchTask task = Check("2");
        EXPECT_EQ(task.Code, RemoteVersionFileError) << hash;
        EXPECT_THAT(task.ChangedFiles, IsEmpty());
    }
}

TEST_F(PatcherTest, TheServerHandsOutNothingBeyondItsVersions)
{
    Publish("2", "old", "new");
    File::WriteText(Servers.DataFolder() + "/secret", "x");
    // The encoded slash passes as part of one name; decoded, the path would lead from the patch
    // folder to the file written above.
    EXPECT_EQ(Await(Http::SendAsync({.Url = Cdn.CdnUrl() + "/patch/..%2Fsecret"})).StatusCode, 404);
}

TEST_F(PatcherTest, ACheckTellsWhichListIsAtFault)
{
    test::ExpectError("status 404");
    EXPECT_EQ(Check("2").Code, RemoteVersionFileError);
    // A missing list is asked for three times before the check gives up.
    EXPECT_EQ(TakeRequests().size(), 3);

    Publish("2", "old", "new");
    test::ExpectError("LZ4");
    // One garbled answer is enough to fail: unlike a bad status, a list that cannot be unpacked is
    // not fetched again within the same check.
    Servers.Http().SetFault(ContentService::PathOf("2", "*"), HttpFault::Garbage, 1);
    EXPECT_EQ(Check("2").Code, RemoteVersionFileError);

    // The single fault is used up, so the server's list is sound and the fault now lies with the
    // packaged one, which has a code of its own.
    File::WriteText(R::Cfg().AssetSystem.AssetListFileFullNameInStreaming, "damaged");
    EXPECT_EQ(Check("2").Code, StreamingVersionFileError);
}

TEST_F(PatcherTest, ACancelledPatchRecordsNothing)
{
    Publish("2", "old", "new");
    const CancellationSource cancellation;
    const Task<PatchStatus> patch = R::AssetPatcher().Patch(Check("2").ChangedFiles, {}, cancellation.Token());
    // Cancelled before any frame has been stepped, so the patch is stopped while its downloads are
    // still open.
    cancellation.Cancel();
    EXPECT_THROW(Await(patch), Cancelled);
    EXPECT_EQ(R::ResVersionFromFile(), "");
    EXPECT_EQ(Log.Count("patch completed"), 0);
}

} // namespace
} // namespace QEL::AssetSystem

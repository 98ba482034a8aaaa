/*
 * Runs a sandbox and talks to its file routes over HTTP, as a client would. One test checks which
 * paths and uploads are refused; the other rebuilds on the disk each state that an interrupted
 * store can leave, and checks that the picture served and its headers belong together. Both
 * compare the answers with what lies in the sandbox's data folder or its FileService.
 */
#include "sandbox/files/FileService.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "engine/http/Http.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/http/HttpHost.h"
#include "support/core/CoreTest.h"

#include <functional>
#include <string>

namespace sandbox {
namespace {

class Files : public test::CoreTest
{
protected:
    engine::HttpResponse Get(const std::string& path) const
    {
        return engine::Http::SendBlocking({.Url = Box.Http().Url(path)});
    }

    // A new fixture is made for each test, so the list of uploads starts afresh in each.
    Sandbox Box;
};

TEST_F(Files, DownloadsStayInsideTheStoredFilesAndUploadsNeedACharacter)
{
    File::WriteText(Path::Combine(Box.DataFolder(), "secret.txt"), "the sandbox's own");
    // %2E%2E decodes to ".." and %2F to "/", so the first two paths would climb out of the stored
    // files to secret.txt in the data folder. Encoded, the dots and slash are left for the server
    // to decode.
    for (const char* path : {"/cdn/en/%2E%2E/secret.txt", "/cdn/cn/..%2Fsecret.txt", "/cdn/en/", "/cdn/en/a.meta"}) {
        const engine::HttpResponse response = Get(path);
        EXPECT_EQ(response.StatusCode, 404) << path;
        EXPECT_EQ(response.Text().find("the sandbox's own"), std::string::npos) << path;
    }

    engine::HttpRequest upload{.Url = Box.Http().Url("/upload/new?client_id=q7:1"), .Method = engine::HttpMethod::Post};
    upload.AddFile("file", base::AsBytes(std::string_view("bytes")), "a.png", "image/png");
    EXPECT_EQ(engine::Http::SendBlocking(upload).StatusCode, 401);
    upload.Headers.Set("Authorization", "Bearer " + Box.Get<AccountService>().GrantCharacterToken(1001));
    const engine::HttpResponse accepted = engine::Http::SendBlocking(upload);
    EXPECT_EQ(accepted.StatusCode, 200) << accepted.Text();
    // One entry, though the request was sent twice: the one answered with 401 stored nothing. The
    // stored path takes q7 from the client_id and 1001 from the token's character.
    ASSERT_EQ(Box.Get<FileService>().Uploads().size(), 1U);
    EXPECT_TRUE(Box.Get<FileService>().Uploads()[0].starts_with("q7/1001/permanent/normal/"));

    // Clearing the form drops the first file but keeps the Authorization header, so the 400 is
    // about dir_prefix and not about a missing token.
    upload.Form.clear();
    upload.AddField("dir_prefix", "../../elsewhere");
    upload.AddFile("file", base::AsBytes(std::string_view("bytes")), "a.png", "image/png");
    EXPECT_EQ(engine::Http::SendBlocking(upload).StatusCode, 400);
}

/// What a store of a new picture leaves on the disk when a kill ends it after one of its writes.
struct KilledStore
{
    const char* Name;
    // Whether the description waits in ".next.meta" at that moment. It is false again for a whole
    // store, which leaves no such file behind.
    bool IsNextMetaWritten;
    bool IsPictureWritten;
    bool IsMetaWritten;
    /// Whether the new picture is served, with its own description; else the old one, with its own.
    bool ServesTheNew;
};

// The rows follow the order of the writes: next description, picture, description. The picture
// decides what is served: in the second row the new description is there already, but the old
// picture still needs the old one; in the third, ".meta" is still old and the new picture needs
// the one in ".next.meta".
const KilledStore kKilledStores[] = {
    {"before its first write", false, false, false, false},
    {"once the new description is beside the old", true, false, false, false},
    {"once the picture is written", true, true, false, true},
    {"once the description is in place", true, true, true, true},
    {"whole", false, true, true, true},
};

TEST_F(Files, AStoreKilledBetweenThePictureAndItsDescriptionServesEachPictureWithItsOwn)
{
    const std::string token = Box.Get<AccountService>().GrantCharacterToken(1001);
    // ASSERT_EQ needs a function that returns void, and a failure leaves only this lambda, not the
    // test.
    const auto post = [&](const std::string& path, const std::function<void(engine::HttpRequest&)>& fill) {
        engine::HttpRequest request{.Url = Box.Http().Url(path), .Method = engine::HttpMethod::Post};
        request.Headers.Set("Authorization", "Bearer " + token);
        fill(request);
        const engine::HttpResponse answer = engine::Http::SendBlocking(request);
        ASSERT_EQ(answer.StatusCode, 200) << answer.Text();
    };
    const auto upload = [&](const std::string& bytes, const std::string& type) {
        post("/upload/permanent?client_id=q7:1", [&](engine::HttpRequest& request) {
            request.AddField("file_type", "1");
            request.AddFile("file", base::AsBytes(std::string_view(bytes)), "a.png", type);
        });
    };
    // The old picture stands for a system avatar; the new one, a picture of the player's own, replaces it.
    upload("the old picture", "image/png");
    post("/upload/permanent/avatar/metadata?client_id=q7:1",
         [](engine::HttpRequest& request) { request.AddField("avatar_id", "17"); });
    const std::string path = Path::Combine(Box.DataFolder(), "files/q7/1001/permanent/avatar");
    ASSERT_TRUE(File::Exists(path)) << path;
    // Read after the avatar id was added and before the second upload replaces the file, so that
    // it holds both image/png and 17.
    const std::string oldMeta = File::ReadText(path + ".meta");
    upload("the new picture", "image/jpeg");
    const std::string newMeta = File::ReadText(path + ".meta");
    EXPECT_FALSE(File::Exists(path + ".next.meta"));

    for (const KilledStore& killed : kKilledStores) {
        SCOPED_TRACE(killed.Name);
        // All three files are set anew for each row, so nothing carries over from the row before.
        // Both pictures are 15 bytes long, so their size cannot tell them apart.
        File::WriteText(path, killed.IsPictureWritten ? "the new picture" : "the old picture");
        File::WriteText(path + ".meta", killed.IsMetaWritten ? newMeta : oldMeta);
        File::Delete(path + ".next.meta");
        if (killed.IsNextMetaWritten) {
            File::WriteText(path + ".next.meta", newMeta);
        }
        const engine::HttpResponse served = Get(std::string(FileService::kEnglishCdn) + "q7/1001/permanent/avatar");
        ASSERT_EQ(served.StatusCode, 200);
        EXPECT_EQ(served.Text(), killed.ServesTheNew ? "the new picture" : "the old picture");
        EXPECT_EQ(served.Headers.Get("content-type"), killed.ServesTheNew ? "image/jpeg" : "image/png");
        // The new picture was given no avatar id, so a 17 here would mean that it was served with
        // the old description.
        EXPECT_EQ(served.Headers.Get("x-oss-meta-sys-avatar-id"), killed.ServesTheNew ? "" : "17");
    }
}

} // namespace
} // namespace sandbox

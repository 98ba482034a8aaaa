/*
 * Exercises avatar upload, download and the on-disk cache against a sandboxed HTTP service. A
 * download fills the cache file of a character, a later one is answered from that file while a
 * refresh runs behind it, and a successful upload deletes the file so that the next download
 * fetches anew. The fixture's helpers start a request, settle it and return what the callback was
 * given. Faults set on a path stay until they are cleared, so tests clear them before expecting
 * normal answers.
 */
#include "base/files/File.h"
#include "base/json/Json.h"
#include "sandbox/files/FileService.h"
#include "sandbox/http/HttpHost.h"
#include "sdk/files/Avatars.h"
#include "sdk/files/SDKFileServer.h"
#include "sdk/util/GlobalUtil.h"
#include "support/sdk/CharacterTest.h"

#include <optional>

namespace ZUB {
namespace {

using FileCheckType = SDKFileServer::FileCheckType;
using sandbox::HttpFault;

// The arguments of one download callback, copied so that they can be checked after the request has
// settled.
struct AvatarReport
{
    bool Succeeded = false;
    int Code = 0;
    std::string Message;
    Avatar Data;
};

struct UploadReport
{
    bool Succeeded = false;
    int Code = 0;
    std::string Message;
    // Empty when the upload handed over no avatars at all, which differs from an Avatars without
    // the wanted entry.
    std::optional<Avatars> Data;
};

class AvatarCache : public test::CharacterTest
{
protected:
    AvatarCache() { LogIn(); }

    // Returns every answer, not just the last, so that a caller can assert that exactly one came.
    // The callback writes to the local vector by reference, which is why the requests are settled
    // before returning.
    std::vector<AvatarReport> Download(const std::string& characterId, bool cacheEnable = true)
    {
        std::vector<AvatarReport> reports;
        SDKFileServer::DownloadAvatar(
            characterId, SDKFileServer::OVERSEA,
            [&](bool succeeded, int code, const std::string& message, const Avatar& avatar) {
                reports.push_back({succeeded, code, message, avatar});
            },
            cacheEnable);
        SettleRequests();
        return reports;
    }

    UploadReport UploadPicture(const std::string& bytes)
    {
        std::optional<UploadReport> report;
        SDKFileServer::UploadUserAvatar(
            ToBytes(bytes),
            [&](bool succeeded, int code, const std::string& message, const std::optional<Avatars>& avatars) {
                report = UploadReport{succeeded, code, message, avatars};
            },
            {}, "image/png", FileCheckType::NoCheck, {}, "");
        SettleRequests();
        // An upload whose callback never ran comes back as a failure with this message, so a test
        // can tell silence from a reported error.
        return report.value_or(UploadReport{.Message = "no answer"});
    }

    // Looks only for the file; whether its content can be read is for LoadCachedAvatar to tell.
    static bool IsCached(const std::string& characterId)
    {
        return File::Exists(SDKFileServer::FetchAvatarCacheFilePath(characterId));
    }
};

TEST_F(AvatarCache, ADownloadedAvatarIsCachedAcrossARestartAndAFailedRefreshKeepsTheGoodCopy)
{
    const UploadReport upload = UploadPicture("a round face");
    ASSERT_TRUE(upload.Succeeded) << upload.Message;
    ASSERT_TRUE(upload.Data && upload.Data->GetEnAvatar());
    EXPECT_EQ(upload.Data->GetEnAvatar()->code, 200);
    const sandbox::Request request = Box.Http().Journal("/upload/permanent").back();
    EXPECT_EQ(request.Form.GetOr("file_type"), "4");
    EXPECT_EQ(request.FileNames.GetOr("file"), "image.png");

    const std::string id = CharacterId();
    std::vector<AvatarReport> first = Download(id);
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0].Message, "OK");
    EXPECT_EQ(first[0].Data.code, 200);
    EXPECT_EQ(first[0].Data.url, upload.Data->GetEnAvatar()->url);
    EXPECT_EQ(first[0].Data.data, ToBytes("a round face"));
    EXPECT_TRUE(IsCached(id));

    // After a restart the picture can only come from the cache file, which the faults below must
    // not damage.
    RestartAndLogIn();
    // The cached copy answers at once; the download then only refreshes the cache, whatever comes of it.
    // A page of bytes cannot be told from a picture; an empty answer, a loop of redirects or a server's error can.
    for (const HttpFault fault :
         {HttpFault::Refuse, HttpFault::Cut, HttpFault::NoContent, HttpFault::RedirectLoop, HttpFault::ServerError}) {
        Box.Http().SetFault("/cdn/*", fault);
        const std::vector<AvatarReport> cached = Download(id);
        ASSERT_EQ(cached.size(), 1U);
        EXPECT_EQ(cached[0].Message, "From cached.");
        EXPECT_EQ(cached[0].Data.data, ToBytes("a round face"));
        // Download has settled by now, so this reads what the failed refresh left behind: still
        // code 200 and the first bytes.
        const std::optional<Avatar> kept = SDKFileServer::LoadCachedAvatar(id);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->code, 200) << static_cast<int>(fault);
        EXPECT_EQ(kept->data, ToBytes("a round face"));
    }
    Box.Http().ClearFaults();

    // Reported as they are, without the cache: a failure to reach the service, and a missing avatar.
    Box.Http().SetFault("/cdn/*", HttpFault::Refuse);
    const std::vector<AvatarReport> refused = Download(id, false);
    ASSERT_EQ(refused.size(), 1U);
    // Succeeded is true although the service was never reached. The failure shows only in the
    // avatar's own code, 503, so a caller has to check both.
    EXPECT_TRUE(refused[0].Succeeded);
    EXPECT_EQ(refused[0].Data.code, 503);
    Box.Http().ClearFaults();
    // The cache is enabled here, but this id has no file yet, so the answer is the service's 404
    // and that is what gets stored.
    const std::vector<AvatarReport> missing = Download("999999");
    ASSERT_EQ(missing.size(), 1U);
    EXPECT_EQ(missing[0].Data.code, 404);
    // What the service says of a missing avatar is kept.
    ASSERT_TRUE(SDKFileServer::LoadCachedAvatar("999999"));
    EXPECT_EQ(SDKFileServer::LoadCachedAvatar("999999")->code, 404);
}

// A page, an empty answer, a JSON of another shape, a loop of redirects or a server's error in place of the upload's
// answer: the upload fails once, says so, and hands the game no avatars.
TEST_F(AvatarCache, AnAnswerOfAnotherKindFailsTheUploadOnce)
{
    test::AllowError("");
    for (const HttpFault fault : sandbox::kUnexpectedAnswers) {
        Box.Http().SetFault("/upload/permanent", fault);
        const UploadReport failed = UploadPicture("a square face");
        EXPECT_FALSE(failed.Succeeded) << static_cast<int>(fault);
        EXPECT_NE(failed.Message, "") << static_cast<int>(fault);
        EXPECT_NE(failed.Message, "no answer") << static_cast<int>(fault);
        // Passes for no Avatars as well as for one without an English entry; either way the game
        // has no picture to show.
        EXPECT_FALSE(failed.Data && failed.Data->GetEnAvatar()) << static_cast<int>(fault);
        Box.Http().ClearFaults();
    }
    // With the fault cleared the same picture goes up, so the failures before it left nothing
    // behind that blocks a later upload.
    EXPECT_TRUE(UploadPicture("a square face").Succeeded);
}

TEST_F(AvatarCache, ANewPictureOrSystemAvatarMakesTheCacheStaleAndTheIdsComeAsHeaders)
{
    const std::string id = CharacterId();
    ASSERT_TRUE(UploadPicture("first").Succeeded);
    Download(id);
    ASSERT_TRUE(IsCached(id));
    ASSERT_TRUE(UploadPicture("second").Succeeded);
    // The upload itself removes the file; no download has run since.
    EXPECT_FALSE(IsCached(id));

    std::vector<UploadReport> reports;
    const OnZubFinish<std::optional<Avatars>> keep = [&](bool succeeded, int code, const std::string& message,
                                                         const std::optional<Avatars>& avatars) {
        reports.push_back({succeeded, code, message, avatars});
    };
    // Both requests are under way together and report to the same callback, hence two reports
    // after one settle.
    SDKFileServer::UploadSystemAvatar("sea7", keep, FileCheckType::NoCheck, {});
    SDKFileServer::UploadSystemAvatarFrame("shell2", keep, FileCheckType::NoCheck, {});
    SettleRequests();
    ASSERT_EQ(reports.size(), 2U);
    for (const UploadReport& report : reports) {
        EXPECT_EQ(report.Code, Codes::CODE_SUCCEED) << report.Message;
        EXPECT_TRUE(report.Data && report.Data->GetAvatar(SDKFileServer::DOMESTIC));
    }
    EXPECT_EQ(Box.Http().Journal("/upload/permanent/avatarframe/metadata").back().Form.GetOr("file_type"), "4");

    const std::vector<AvatarReport> fresh = Download(id);
    ASSERT_EQ(fresh.size(), 1U);
    // The picture's bytes are still those of "second": choosing a system avatar and frame changes
    // the two ids that come with the download, not the data.
    EXPECT_EQ(fresh[0].Data.avatarId, "sea7");
    EXPECT_EQ(fresh[0].Data.avatarFrameId, "shell2");
    EXPECT_EQ(fresh[0].Data.data, ToBytes("second"));

    // Without a token nothing is sent.
    GlobalUtil::sCharacterJwtToken.clear();
    reports.clear();
    SDKFileServer::UploadSystemAvatar("sea8", keep, FileCheckType::NoCheck, {});
    // Nothing is settled before this check: with no request to wait for, the callback has to run
    // inside the call.
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].Message, "Create http fail while upload system avatar,NOT init?");
    // The cache is bypassed because the download above filled it, and a cached answer would hide
    // the failure.
    const std::vector<AvatarReport> none = Download(id, false);
    ASSERT_EQ(none.size(), 1U);
    EXPECT_EQ(none[0].Message, "Http request create fail");
}

TEST_F(AvatarCache, AnUploadAnsweredOnceAnotherCharacterIsNamedMakesTheUploadersCacheStaleAndNoOther)
{
    const std::string uploader = CharacterId();
    // Appending a digit gives a different id that is still a valid file name, for example "7" and
    // "71".
    const std::string next = uploader + "1";
    ASSERT_TRUE(SDKFileServer::CacheAvatar(uploader, Avatar{.code = 200, .data = ToBytes("old")}));
    ASSERT_TRUE(SDKFileServer::CacheAvatar(next, Avatar{.code = 200, .data = ToBytes("theirs")}));
    std::optional<int> code;
    SDKFileServer::UploadUserAvatar(
        ToBytes("new"), [&](bool, int answered, const std::string&, const std::optional<Avatars>&) { code = answered; },
        {}, "image/png", FileCheckType::NoCheck, {}, "");
    // The character changes after the upload has begun and before its answer is handled. Were the
    // id read only on the answer, the wrong file would go: "theirs" would be deleted and "old"
    // would stay.
    Hub().CharacterInfo.CharacterId = next;
    SettleRequests();

    ASSERT_EQ(code, Codes::CODE_SUCCEED);
    EXPECT_FALSE(IsCached(uploader));
    ASSERT_TRUE(SDKFileServer::LoadCachedAvatar(next));
    EXPECT_EQ(SDKFileServer::LoadCachedAvatar(next)->data, ToBytes("theirs"));
}

TEST_F(AvatarCache, AnUnreadableCacheFileIsRemovedAndIdsThatAreNoFileNamesHaveNone)
{
    // Text that is no JSON, an empty file, an object whose data does not decode, and JSON that is
    // no object.
    for (const char* broken : {"{not json", "", "{\"code\": 200, \"data\": \"%%%\"}", "[1, 2]"}) {
        SDKFileServer::FetchAvatarCacheFilePath("1234", broken);
        // The load must come before the IsCached check, since it is the load that deletes a file
        // it cannot read.
        EXPECT_FALSE(SDKFileServer::LoadCachedAvatar("1234")) << broken;
        EXPECT_FALSE(IsCached("1234")) << broken;
    }
    // Each of these would name a folder or a place outside the character's own file, so the path
    // comes back empty and nothing is stored.
    for (const char* id : {"", "..", ".", "a/b", "../1234"}) {
        EXPECT_EQ(SDKFileServer::FetchAvatarCacheFilePath(id, "{}"), "") << id;
        EXPECT_FALSE(SDKFileServer::CacheAvatar(id, Avatar{.code = 200})) << id;
    }
    // The loads above already deleted the file of "1234", and removing what is not there returns
    // false.
    EXPECT_FALSE(SDKFileServer::RemoveCacheAvatar("1234"));
}

TEST(Avatars, AreReadFromTheJsonTextOfTheAnswersResult)
{
    // The result is a JSON text inside the JSON, hence the Dump; the same content as a plain
    // object is refused further down.
    const Json text = Json::Object(
        {{"result", Json::Object({{"cn", Json::Object({{"code", 200}, {"visit_url", "http://cdn/a"}})}}).Dump()}});
    const std::optional<Avatars> avatars = Avatars::CreateFromDict(text, "result");
    ASSERT_TRUE(avatars);
    // Region 1 finds the "cn" entry. Region 0 finds none, as the answer holds no other entry.
    ASSERT_TRUE(avatars->GetAvatar(1));
    EXPECT_EQ(avatars->GetAvatar(1)->url, "http://cdn/a");
    EXPECT_EQ(avatars->GetAvatar(1)->code, 200);
    EXPECT_FALSE(avatars->GetAvatar(0));
    EXPECT_FALSE(avatars->GetAvatar(""));

    const Json asObject = Json::Object({{"result", Json::Object({{"cn", Json::Object({{"code", 200}})}})}});
    EXPECT_FALSE(Avatars::CreateFromDict(asObject, "result"));
    EXPECT_FALSE(Avatars::CreateFromDict(Json(), "result"));
    EXPECT_TRUE(Avatars::CreateFromDict(Json::Object({{"en", 5}}), ""));
    // With an empty key the entries are read from the object itself. The value 5 is no avatar, so
    // it is skipped, leaving an empty set rather than a failure.
    EXPECT_TRUE(Avatars::CreateFromDict(Json::Object({{"en", 5}}), "")->Entries.empty());
}

} // namespace
} // namespace ZUB

/*
 * Drives SDKFileServer against the sandbox's file service and checks both ends: what the SDK's
 * callback is told, and which form, headers and query the service noted in its journal. The
 * fixture logs a character in first, because uploads depend on the global character token. Uploads
 * from memory and downloads finish in SettleRequests, while uploads that stream a file from the
 * disk are awaited with PumpUntil; a refusal for a line break comes during the call itself.
 * Answers gathers callbacks over a whole test, so a test that uploads repeatedly clears it in
 * between. The addresses in an upload's answer feed the downloads, which leads back to the
 * original bytes.
 */
#include "base/bytes/Encoding.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "engine/platform/Folders.h"
#include "sandbox/files/FileService.h"
#include "sandbox/services/NameService.h"
#include "sdk/files/SDKFileServer.h"
#include "sdk/names/Names.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/GlobalUtil.h"
#include "support/sdk/CharacterTest.h"

#include <optional>

namespace ZUB {
namespace {

using FileCheckType = SDKFileServer::FileCheckType;
using FileCheckProvider = SDKFileServer::FileCheckProvider;
using sandbox::FileService;
using sandbox::HttpFault;

/// Every byte value, a few times over: what a picture may hold.
Bytes Picture(size_t size = 3000)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        // 7 and 256 share no factor, so the values pass through all 256 before they repeat: 0, 7,
        // ... 252, then 259 % 256 = 3. The default 3000 bytes hold that cycle eleven times and a
        // part of it, zeros, quotes and line breaks included; a size under 256 holds only some of
        // the values.
        bytes[i] = static_cast<uint8_t>((i * 7) % 256);
    }
    return bytes;
}

// What one download callback told, copied so that it outlives the callback. A default one reads as
// a failure.
struct Download
{
    bool Success = false;
    std::string Message;
    Bytes Content;
};

class FileServer : public test::CharacterTest
{
protected:
    FileServer() { LogIn(); }

    FileService& Files() { return Box.Get<FileService>(); }

    // The callback writes into a local, so the request has to be settled before this returns. The
    // optional keeps a callback that never came apart from one that reported a failure: the first
    // gives a failed Download with the message "no answer", which tests can look for. Should the
    // callback come twice, the later call wins.
    Download Fetch(const std::string& url)
    {
        std::optional<Download> download;
        SDKFileServer::DownloadFile(url, [&](bool success, const std::string& message, const Bytes& content) {
            download = Download{success, message, content};
        });
        SettleRequests();
        return download.value_or(Download{.Message = "no answer"});
    }

    /// The download address of the upload that an answer names.
    static std::string VisitUrl(const std::string& answer, const char* region = "en")
    {
        // One upload answers with an address for each region, such as result.en.visit_url and
        // result.cn.visit_url.
        return Json::Parse(answer).At("result").At(region).At("visit_url").AsString();
    }

    /// The form that the file service received last.
    sandbox::Request LastUpload(const std::string& path = "/upload/new")
    {
        const std::vector<sandbox::Request> journal = Box.Http().Journal(path);
        // With an empty journal this gives an empty request rather than calling back() on an empty
        // vector. A check that some field is absent passes on such a request too, so it proves
        // something only beside a check of a field that is present.
        return journal.empty() ? sandbox::Request{} : journal.back();
    }

    test::SdkAnswers Answers;
};

TEST_F(FileServer, APictureUploadedFromMemoryDownloadsAsTheSameBytes)
{
    const Bytes picture = Picture();
    std::vector<std::pair<int64_t, int64_t>> progress;
    SDKFileServer::UploadFile(picture, Answers.Callback(),
                              [&](int64_t sent, int64_t total) { progress.emplace_back(sent, total); }, "image/png",
                              "gold", FileCheckType::StrongCheck, std::nullopt, {});
    SettleRequests();
    // The count comes first and as an ASSERT: it stops the test before Answers[0] could reach past
    // the end, and it shows that the callback came exactly once.
    ASSERT_EQ(Answers.size(), 1U);
    ASSERT_TRUE(Answers[0].Success) << Answers[0].Message;
    EXPECT_EQ(Answers[0].Message, "Request success");
    const sandbox::Request upload = LastUpload();
    EXPECT_EQ(upload.Form.GetOr("check_type"), "StrongCheck");
    // A folder of std::nullopt and an empty list of checkers leave their fields out of the form
    // altogether. An empty string as the folder is different: it is sent, as the next test shows.
    EXPECT_FALSE(upload.Form.contains("dir_prefix"));
    EXPECT_FALSE(upload.Form.contains("checker"));
    EXPECT_EQ(upload.FileNames.GetOr("file"), "image.png");
    EXPECT_EQ(upload.Query.GetOr("client_id"), SDKCore::ClientId());
    EXPECT_EQ(upload.Header("udid"), "");
    ASSERT_FALSE(progress.empty());
    // For an upload from memory the last report has sent equal to total. A streamed upload ends
    // differently, see below.
    EXPECT_EQ(progress.back().first, progress.back().second);

    // One upload has to be readable at the addresses of both regions, with the same bytes.
    for (const char* region : {"en", "cn"}) {
        const Download download = Fetch(VisitUrl(Answers[0].Content, region));
        EXPECT_TRUE(download.Success) << download.Message;
        EXPECT_EQ(download.Content, picture) << region;
    }
    // Kept on the disk, so a restarted sandbox still has it.
    ASSERT_EQ(Files().Uploads().size(), 1U);
    EXPECT_EQ(Files().Stored(Files().Uploads()[0]), ToText(picture));
}

TEST_F(FileServer, TheFormOfAnUploadNamesTypeFolderAndCheckersAsAsked)
{
    // One upload and the form it must produce. Named picks the overload: with it, FileName is
    // passed in and expected back; without it, FileName is only the expected name. ContentType,
    // SentPrefix and Checker are expectations as well.
    struct Case
    {
        bool Named;
        std::string Mime;
        std::optional<std::string> DirPrefix;
        std::vector<FileCheckProvider> Providers;
        std::string FileName;
        std::string ContentType;
        std::optional<std::string> SentPrefix;
        std::string Checker;
    };
    // The first row names its file and gives no type, which goes out as application/octet-stream;
    // the second gives neither name nor type and becomes image.png of type image/png. The third
    // shows that an unnamed upload is called image.png even when its type is image/jpeg, and that
    // two checkers are joined by a comma in the order given.
    const std::vector<Case> cases = {
        {true, "", std::nullopt, {}, "notes.txt", "application/octet-stream", std::nullopt, ""},
        {false, "", "", {FileCheckProvider::Google}, "image.png", "image/png", "", "google"},
        {false,
         "image/jpeg",
         "album/2024",
         {FileCheckProvider::Google, FileCheckProvider::Aliyun},
         "image.png",
         "image/jpeg",
         "album/2024",
         "google,aliyun"},
    };
    for (const Case& c : cases) {
        Answers.clear();
        if (c.Named) {
            SDKFileServer::UploadFile(Picture(10), Answers.Callback(), c.FileName, {}, c.Mime, "gold",
                                      FileCheckType::WeakCheck, c.DirPrefix, c.Providers);
        } else {
            SDKFileServer::UploadFile(Picture(10), Answers.Callback(), {}, c.Mime, "gold", FileCheckType::WeakCheck,
                                      c.DirPrefix, c.Providers);
        }
        SettleRequests();
        ASSERT_EQ(Answers.size(), 1U);
        EXPECT_TRUE(Answers[0].Success) << Answers[0].Content;
        const sandbox::Request upload = LastUpload();
        EXPECT_EQ(upload.FileNames.GetOr("file"), c.FileName);
        EXPECT_EQ(upload.FileTypes.GetOr("file"), c.ContentType);
        // Comparing optionals keeps a missing field apart from one sent empty, which is just where
        // the first two rows differ: std::nullopt sends no dir_prefix, "" sends an empty one.
        EXPECT_EQ(upload.Form.contains("dir_prefix") ? std::optional(upload.Form.at("dir_prefix")) : std::nullopt,
                  c.SentPrefix);
        EXPECT_EQ(upload.Form.GetOr("checker"), c.Checker);
        EXPECT_EQ(upload.Form.GetOr("check_type"), "WeakCheck");
    }
    // Answers is cleared at the start of a round, not at its end, so it still holds the answer of
    // the last row, whose folder was album/2024.
    EXPECT_TRUE(Contains(VisitUrl(Answers[0].Content), "/album/2024/"));
}

TEST_F(FileServer, UploadsWithoutACharacterTokenOrAboveTheLimitAreRefused)
{
    // One byte over the limit is enough: 101 against 100. The limit is set in the service, so the
    // refusal is its answer, with the reason phrase as the message and the JSON body as the
    // content.
    Files().SetSizeLimit(100);
    SDKFileServer::UploadFile(Picture(101), Answers.Callback(), {}, "", "gold", FileCheckType::NoCheck, std::nullopt,
                              {});
    SettleRequests();
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_FALSE(Answers[0].Success);
    EXPECT_EQ(Answers[0].Message, "Payload Too Large");
    EXPECT_EQ(Json::Parse(Answers[0].Content).At("code"), 413);
    EXPECT_TRUE(Files().Uploads().empty());

    // Emptied here so that the check at the end speaks for the second upload alone, whatever the
    // first one left in the journal.
    Box.Http().ClearJournal();
    // Without a token an upload from memory is refused inside the SDK and nothing reaches the
    // service. A streamed upload behaves differently and is sent all the same.
    GlobalUtil::sCharacterJwtToken.clear();
    Answers.clear();
    SDKFileServer::UploadFile(Picture(10), Answers.Callback(), {}, "", "gold", FileCheckType::NoCheck, std::nullopt,
                              {});
    SettleRequests();
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_FALSE(Answers[0].Success);
    EXPECT_EQ(Answers[0].Message, "character JWTToken error!");
    EXPECT_TRUE(Box.Http().Journal("/upload/new").empty());
}

TEST_F(FileServer, AStreamedUploadSendsTheFileFromTheDiskAndReportsItsBytes)
{
    const std::string path = Path::Combine(Folders::Temporary(), "harbour.png");
    const Bytes picture = Picture(200000);
    File::WriteBytes(path, picture);
    std::vector<std::pair<int64_t, int64_t>> progress;
    // A path as the first argument picks the overload that streams the file; the name in the form
    // is then the last part of the path, harbour.png.
    SDKFileServer::UploadFile(path, Answers.Callback(),
                              [&](int64_t sent, int64_t total) { progress.emplace_back(sent, total); }, "image/png",
                              "gold", FileCheckType::StrongCheck, "screens", {FileCheckProvider::Aliyun});
    PumpUntil([&] { return !Answers.empty(); });
    ASSERT_TRUE(Answers[0].Success) << Answers[0].Message;
    EXPECT_EQ(Answers[0].Message, "Upload Success");
    const sandbox::Request upload = LastUpload();
    // A streamed upload carries its settings in headers, where an upload from memory puts them
    // into form fields.
    EXPECT_EQ(upload.Header("check_type"), "StrongCheck");
    EXPECT_EQ(upload.Header("checker"), "aliyun");
    EXPECT_EQ(upload.Header("dir_prefix"), "screens");
    EXPECT_EQ(upload.FileNames.GetOr("file"), "harbour.png");
    EXPECT_EQ(Fetch(VisitUrl(Answers[0].Content)).Content, picture);

    // The file's bytes are counted, never more than were sent, and the total holds the form around them too.
    ASSERT_FALSE(progress.empty());
    // The reported count may stand still between two reports but never falls.
    for (size_t i = 1; i < progress.size(); ++i) {
        EXPECT_LE(progress[i - 1].first, progress[i].first);
    }
    // The last report counts exactly the 200000 bytes of the file, while the total is larger by
    // the form around them. So sent never reaches total here, and code that waits for the two to
    // be equal would wait forever on a streamed upload.
    EXPECT_EQ(progress.back().first, static_cast<int64_t>(picture.size()));
    EXPECT_GT(progress.back().second, static_cast<int64_t>(picture.size()));

    // This form goes also without a token, and the service's refusal is the answer.
    GlobalUtil::sCharacterJwtToken.clear();
    // Needed before the second wait: with the first answer still in the list, the condition of
    // PumpUntil would hold at once.
    Answers.clear();
    SDKFileServer::UploadFile(path, Answers.Callback(), {}, "image/png", "gold", FileCheckType::NoCheck, "", {});
    PumpUntil([&] { return !Answers.empty(); });
    EXPECT_FALSE(Answers[0].Success);
    EXPECT_EQ(Answers[0].Message, "The file service answered 401 Unauthorized");
    // The header is sent even with an empty token, and then holds the scheme alone.
    EXPECT_EQ(LastUpload().Header("authorization"), "Bearer");
}

TEST_F(FileServer, AStreamedUploadUnderWayEndsWithTheSdkWithoutAnAnswer)
{
    const std::string path = Path::Combine(Folders::Temporary(), "held.png");
    File::WriteBytes(path, Picture(1000));
    Box.Http().SetFault("/upload/new", HttpFault::Stall);
    SDKFileServer::UploadFile(path, Answers.Callback(), {}, "image/png", "gold", FileCheckType::NoCheck, "", {});
    // Waits until the service holds the request, so that the shutdown surely meets an upload under
    // way and not one that has yet to start.
    PumpUntil([&] { return Box.Http().StalledCount() == 1; });
    // The shutdown stops the thread and waits for it; what it would have said is dropped.
    StopSdk();
    Box.Http().ClearFaults();
    // With the fault gone, one more step gives a late callback its chance to show up before the
    // list is checked.
    Step(0);
    EXPECT_TRUE(Answers.empty());
    StartSdk();
}

TEST_F(FileServer, TextsWithALineBreakNeverReachAHeaderLine)
{
    const std::string path = Path::Combine(Folders::Temporary(), "we\"ird.png");
    File::WriteBytes(path, Picture(10));
    struct Case
    {
        std::string Mime;
        std::string DirPrefix;
    };
    // The first case breaks the line in the folder with a carriage return and line feed, the
    // second in the type with a line feed alone; either must be refused.
    for (const Case& c : {Case{"image/png", "a\r\nX-Injected: 1"}, Case{"image/png\nX-Injected: 1", ""}}) {
        Answers.clear();
        SDKFileServer::UploadFile(path, Answers.Callback(), {}, c.Mime, "gold", FileCheckType::NoCheck, c.DirPrefix,
                                  {});
        // Nothing is pumped before this check, so the refusal has to arrive within the call
        // itself.
        ASSERT_EQ(Answers.size(), 1U);
        EXPECT_FALSE(Answers[0].Success);
        EXPECT_EQ(Answers[0].Message, "The file name, type or folder holds a line break.");
    }
    Answers.clear();
    SDKFileServer::UploadFile(Picture(10), Answers.Callback(), {}, "image/png\r\nX-Injected: 1", "gold",
                              FileCheckType::NoCheck, std::nullopt, {});
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_FALSE(Answers[0].Success);
    // The journal was not cleared in this test, so this covers all three refused uploads at once,
    // the two streamed ones and the one from memory.
    EXPECT_TRUE(Box.Http().Journal("/upload/new").empty());

    // A quote in the name stays inside its part of the form.
    Answers.clear();
    SDKFileServer::UploadFile(path, Answers.Callback(), {}, "image/png", "gold", FileCheckType::NoCheck, "", {});
    PumpUntil([&] { return !Answers.empty(); });
    EXPECT_TRUE(Answers[0].Success) << Answers[0].Message;
    const sandbox::Request upload = LastUpload();
    // A quote that ended the name early could let the rest of it pass for further parts, which
    // would change the number of fields.
    EXPECT_EQ(upload.Form.size(), 1U);
    EXPECT_EQ(upload.Header("x-injected"), "");
}

TEST_F(FileServer, ABase64PictureMustDecodeToLessThanOneMebibyte)
{
    // Uploads one text and returns a copy of its answer, so that the next call may clear Answers
    // without harm to a result still in use.
    const auto upload = [this](const std::string& text) {
        Answers.clear();
        SDKFileServer::UploadImage(text, FileCheckType::NoCheck, "gold", "image/png", "sea.png", Answers.Callback(),
                                   "");
        SettleRequests();
        return Answers.empty() ? test::SdkAnswer{.Message = "no answer"} : Answers[0];
    };
    const std::string tooLarge = "图片大于1M,请上传小于1M 的图片";
    // The limit is exclusive and counts the decoded bytes, not the text, which is a third longer:
    // exactly kImageSizeLimit bytes are refused, one byte less is accepted below.
    EXPECT_EQ(upload(ToBase64(Picture(SDKFileServer::kImageSizeLimit))).Message, tooLarge);
    // Text that is not base64 gets the same message as a picture that is too large, so the message
    // alone does not tell the two apart.
    EXPECT_EQ(upload("not base64!").Message, tooLarge);
    EXPECT_TRUE(Box.Http().Journal("/upload").empty());

    const Bytes picture = Picture(SDKFileServer::kImageSizeLimit - 1);
    const test::SdkAnswer sent = upload(ToBase64(picture));
    ASSERT_TRUE(sent.Success) << sent.Message << sent.Content;
    const sandbox::Request request = LastUpload("/upload");
    EXPECT_EQ(request.Query.GetOr("file_name"), "sea.png");
    EXPECT_EQ(request.Query.GetOr("access_token"), "");
    EXPECT_EQ(Fetch(VisitUrl(sent.Content)).Content, picture);
}

TEST_F(FileServer, FailedDownloadsSayWhyAndKeepTheBytesOfTheAnswer)
{
    const Download missing = Fetch(Box.Http().Url("/cdn/en/q7/1/permanent/nothing"));
    EXPECT_FALSE(missing.Success);
    EXPECT_EQ(missing.Message, "Not Found");
    // A failed download still hands over the body of the answer, here the JSON in which the
    // service explains itself.
    EXPECT_EQ(Json::Parse(ToText(missing.Content)).At("code"), 404);

    std::vector<std::pair<bool, std::string>> images;
    const SDKFileServer::DownloadCallBack keep = [&](bool success, const std::string& message, const Bytes&) {
        images.emplace_back(success, message);
    };
    SDKFileServer::DownloadImage("", keep);
    SDKFileServer::DownloadImage("ftp://somewhere", keep);
    SDKFileServer::DownloadImage(Box.Http().Url("/cdn/en/q7/1/permanent/nothing"), keep);
    SettleRequests();
    // The answers are read by position, so they must come in the order of the calls, although only
    // the last address leads to the service.
    ASSERT_EQ(images.size(), 3U);
    EXPECT_EQ(images[0], std::pair(false, std::string("Url is empty.")));
    EXPECT_EQ(images[1], std::pair(false, std::string("error : url error -> url = ftp://somewhere")));
    EXPECT_FALSE(images[2].first);
    // For the same missing file DownloadFile above gives the reason phrase, "Not Found", while the
    // message of DownloadImage holds the service's own words.
    EXPECT_TRUE(Contains(images[2].second, "no such file"));
}

TEST_F(FileServer, PathPrefixesJoinAddressGameCharacterAndType)
{
    const std::string id = CharacterId();
    const std::string home = Box.Http().Url("");
    // An empty character id stands for the character logged in. An empty type, as in the next
    // check, adds neither a part nor a slash at the end, and a slash within an id is escaped, so
    // a/b stays one part of the path as a%2Fb.
    EXPECT_EQ(SDKFileServer::GenerateFilePathPrefix(SDKFileServer::OVERSEA, "avatar", "", "none"),
              home + "/cdn/en/q7/" + id + "/permanent/avatar");
    EXPECT_EQ(SDKFileServer::GenerateFilePathPrefix(SDKFileServer::DOMESTIC, "", "a/b", "none"),
              home + "/cdn/cn/q7/a%2Fb/permanent");
    // Blanks around the name and a slash before it are dropped, so all three spellings give one
    // path, under the type "normal".
    for (const char* name : {"x", "/x", "  x "}) {
        EXPECT_EQ(SDKFileServer::GenerateUploadPath(SDKFileServer::OVERSEA, name),
                  home + "/cdn/en/q7/" + id + "/permanent/normal/x")
            << name;
    }

    // This address ends in a slash, and the expected path below still has a single one before the
    // game.
    Box.Get<sandbox::NameService>().SetAddresses("fileserver-cdn-en-addr",
                                                 {{.Port = Box.Http().Port(), .Path = "/cdn/en/"}});
    RestartAndLogIn();
    // The environment goes into the game's part of the path: beta turns q7 into q7-beta.
    Hub().appInfo->Env = Names::Env::beta;
    EXPECT_EQ(SDKFileServer::GenerateFilePathPrefix(SDKFileServer::OVERSEA, "normal", "", ""),
              home + "/cdn/en/q7-beta/" + CharacterId() + "/permanent/normal");
    // With no character given and none logged in there is no path to build, and the last argument
    // comes back as it is.
    Hub().CharacterInfo.CharacterId.clear();
    EXPECT_EQ(SDKFileServer::GenerateFilePathPrefix(SDKFileServer::OVERSEA, "normal", "", "none"), "none");
    EXPECT_EQ(SDKFileServer::GenerateUploadPath(SDKFileServer::OVERSEA, "x", "none"), "none");
}

} // namespace
} // namespace ZUB

namespace ZUB {
namespace {

// However the file service fails an upload's answer or a download, each ends in one failure, never in a success.
TEST_F(FileServer, EveryBadAnswerOfTheServiceIsOneFailure)
{
    // Goes first, while the service still works: the downloads at the end need the address of a
    // file that really exists, so that only the fault can make them fail.
    SDKFileServer::UploadFile(Picture(), Answers.Callback(), nullptr, "image/png", "gold", FileCheckType::NoCheck,
                              std::nullopt, {});
    SettleRequests();
    ASSERT_EQ(Answers.size(), 1U);
    ASSERT_TRUE(Answers[0].Success) << Answers[0].Message;
    const std::string stored = VisitUrl(Answers[0].Content);

    std::vector<HttpFault> faults = {HttpFault::Refuse, HttpFault::Garbage, HttpFault::Truncated, HttpFault::Cut,
                                     HttpFault::HugeLength};
    faults.insert(faults.end(), std::begin(sandbox::kUnexpectedAnswers), std::end(sandbox::kUnexpectedAnswers));
    for (const HttpFault fault : faults) {
        Box.Http().SetFault("/upload/*", fault);
        // A fresh list for each fault, so that its size shows exactly one callback for this
        // upload. The callback must not come twice, say once for the broken connection and once
        // for its end.
        test::SdkAnswers answers;
        SDKFileServer::UploadFile(Picture(), answers.Callback(), nullptr, "image/png", "gold", FileCheckType::NoCheck,
                                  std::nullopt, {});
        SettleRequests();
        ASSERT_EQ(answers.size(), 1U) << static_cast<int>(fault);
        EXPECT_FALSE(answers[0].Success) << static_cast<int>(fault) << " " << answers[0].Content;
        EXPECT_NE(answers[0].Message, "") << static_cast<int>(fault);
        if (fault == HttpFault::Garbage || fault == HttpFault::Truncated) {
            EXPECT_EQ(answers[0].Message, SDKFileServer::kNoJsonAnswer);
        }
    }
    // A download has no way to tell wrong bytes of the right length; what it can tell, it tells.
    // Nor a page for the file's bytes: a file is what it is.
    std::vector<HttpFault> told = {HttpFault::Refuse,    HttpFault::Cut,          HttpFault::HugeLength,
                                   HttpFault::NoContent, HttpFault::RedirectLoop, HttpFault::ServerError};
    for (const HttpFault fault : told) {
        Box.Http().SetFault("/cdn/*", fault);
        const Download download = Fetch(stored);
        EXPECT_FALSE(download.Success) << static_cast<int>(fault);
        // "no answer" is what Fetch itself says when no callback came, so this rules out a
        // download that fails by silence.
        EXPECT_NE(download.Message, "no answer") << static_cast<int>(fault);
    }
    Box.Http().ClearFaults();
}

} // namespace
} // namespace ZUB

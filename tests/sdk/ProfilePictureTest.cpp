#include "base/files/File.h"
#include "base/json/Json.h"
#include "engine/java/Java.h"
#include "sandbox/files/FileService.h"
#include "sdk/android/DesktopMediaPicker.h"
#include "sdk/files/Avatars.h"
#include "sdk/files/UserProfileConfig.h"
#include "support/sdk/CharacterTest.h"

#include <optional>

namespace ZUB {
namespace {

using Status = SDKFileServer::SDKFileProfileStatus;

struct Report
{
    Status Kind;
    std::string Message;
    std::string Data;

    bool operator==(const Report&) const = default;
};

class ProfilePicture : public test::CharacterTest
{
protected:
    ProfilePicture() { LogIn(); }

    static UserProfileConfig Config()
    {
        return {.AndroidMainActivityFullName = DesktopMediaPicker::kHostActivityClass,
                .FileConfig = ProfileFileConfig{.Mime = "image/png", .Tailor = ProfileFileTailor{}}};
    }

    std::vector<Report> Select(const std::optional<UserProfileConfig>& config)
    {
        std::vector<Report> reports;
        SDKFileServer::SelectUserProfile(config,
                                         [&](Status status, const std::string& message, const std::string& data) {
                                             reports.push_back({status, message, data});
                                         });
        SettleRequests();
        return reports;
    }

    DesktopMediaPicker& Picker = DesktopMediaPicker::I();
};

TEST_F(ProfilePicture, APickedPictureIsUploadedAsTheProfilePhotoAndTheAvatarCacheGoesStale)
{
    SDKFileServer::CacheAvatar(CharacterId(), Avatar{.code = 200, .data = ToBytes("old")});
    Picker.SetNextPick("a new face");
    const std::vector<Report> reports = Select(Config());
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[0], (Report{Status::LOCAL_SUCCESS, R"({"success":"picked"})", R"({"local_uri":""})"}));
    EXPECT_EQ(reports[1].Kind, Status::UPLOAD_SUCCESS);
    EXPECT_EQ(reports[1].Message, R"({"success":"upload success"})");
    // The data is the JSON text of the stored copies.
    const Json result = Json::Parse(reports[1].Data);
    EXPECT_TRUE(result.At("en").At("visit_url").AsString().ends_with("/permanent/avatar"));

    ASSERT_EQ(Picker.Fetches().size(), 1U);
    const Json settings = Json::Parse(Picker.Fetches()[0]);
    EXPECT_EQ(settings.At("compressType"), 1);
    EXPECT_EQ(settings.At("uploadType"), 1);
    EXPECT_EQ(settings.At("mime"), "image/png");
    EXPECT_EQ(settings.At("tailor").At("type"), "circle");
    const sandbox::Request upload = Box.Http().Journal("/upload/permanent").back();
    EXPECT_EQ(upload.Form.GetOr("file_type"), "1");
    EXPECT_FALSE(upload.Form.contains("dir_suffix"));
    EXPECT_EQ(upload.FileNames.GetOr("file"), "image.png");
    EXPECT_EQ(Box.Get<sandbox::FileService>().Stored("q7/" + CharacterId() + "/permanent/avatar"), "a new face");
    EXPECT_FALSE(SDKFileServer::LoadCachedAvatar(CharacterId()));

    // A folder of its own makes it a file of that folder.
    UserProfileConfig custom = Config();
    custom.CustomDir = "badges";
    Picker.SetNextPick("a badge");
    EXPECT_EQ(Select(custom).back().Kind, Status::UPLOAD_SUCCESS);
    EXPECT_EQ(Box.Http().Journal("/upload/permanent").back().Form.GetOr("file_type"), "3");
    EXPECT_EQ(Box.Http().Journal("/upload/permanent").back().Form.GetOr("dir_suffix"), "badges");
}

TEST_F(ProfilePicture, EachOtherEndIsReportedOnceWithItsStatus)
{
    struct Case
    {
        std::function<void()> Arrange;
        std::optional<UserProfileConfig> Config;
        std::vector<Report> Reports;
    };
    UserProfileConfig keepLocal = Config();
    keepLocal.FileConfig->UploadType = SDKFileServer::FileUploadType::NoUpload;
    UserProfileConfig noActivity = Config();
    noActivity.AndroidMainActivityFullName.clear();
    UserProfileConfig noFileConfig = Config();
    noFileConfig.FileConfig.reset();
    const std::vector<Case> cases = {
        {[this] { Picker.SetNextCancel("not now"); }, Config(), {{Status::CANCEL, R"({"cancel":"not now"})", ""}}},
        {[this] { Picker.SetNextFailure(5, R"({"reason":"no camera"})"); },
         Config(),
         {{Status::ERROR, R"({"reason":"no camera"})", ""}}},
        {[this] { Picker.SetNextPick("kept here"); },
         keepLocal,
         {{Status::LOCAL_SUCCESS, R"({"success":"picked"})", R"({"local_uri":""})"}}},
        {[this] { Picker.SetNextPickWithoutPicture(); },
         Config(),
         {{Status::LOCAL_SUCCESS, R"({"success":"picked"})", R"({"local_uri":""})"}}},
        {[] {}, std::nullopt, {{Status::ERROR, R"({"err":"userProfileConfig is null"})", ""}}},
        {[] {}, noFileConfig, {{Status::ERROR, R"({"err":"userProfileConfig.FileConfig is null"})", ""}}},
        {[] {}, noActivity, {{Status::ERROR, R"({"err":"android must has MainActivityFullName"})", ""}}},
    };
    for (const Case& c : cases) {
        c.Arrange();
        EXPECT_EQ(Select(c.Config), c.Reports) << (c.Reports.empty() ? "" : c.Reports[0].Message);
    }
    EXPECT_TRUE(Box.Http().Journal("/upload/permanent").empty());

    // Without a callback nothing happens at all.
    const size_t fetches = Picker.Fetches().size();
    SDKFileServer::SelectUserProfile(Config(), nullptr);
    Java::Flush();
    EXPECT_EQ(Picker.Fetches().size(), fetches);
}

TEST_F(ProfilePicture, AFailedUploadIsReportedWithTheServicesReason)
{
    Box.Http().Post("/upload/permanent", [](const sandbox::Request&) {
        return sandbox::Response::Of(Json::Object({{"code", 403}, {"message", "the picture is not allowed"}}));
    });
    Picker.SetNextPick("a rude face");
    EXPECT_EQ(Select(Config()).back(), (Report{Status::UPLOAD_ERROR, R"({"err":"the picture is not allowed"})", ""}));
    Box.Http().Post("/upload/permanent", [](const sandbox::Request&) { return sandbox::Response{.Body = "[]"}; });
    EXPECT_EQ(Select(Config()).back(), (Report{Status::UPLOAD_ERROR, R"({"err":"NONE response code.data []"})", ""}));
}

TEST_F(ProfilePicture, TheAlbumOpensWithAndWithoutCompression)
{
    SDKFileServer::InvokeAndroidAlbum("Avatar", "OnPicked");
    SDKFileServer::InvokeAndroidAlbumWithoutCompress("Banner", "OnBanner");
    ASSERT_EQ(Picker.AlbumOpenings().size(), 2U);
    EXPECT_TRUE(Picker.AlbumOpenings()[0].Compress);
    EXPECT_EQ(Picker.AlbumOpenings()[0].ObjectName, "Avatar");
    EXPECT_EQ(Picker.AlbumOpenings()[0].MethodName, "OnPicked");
    EXPECT_FALSE(Picker.AlbumOpenings()[1].Compress);
    EXPECT_EQ(Picker.AlbumOpenings()[1].ObjectName, "Banner");
}

} // namespace
} // namespace ZUB

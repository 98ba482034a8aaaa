#include "sandbox/files/FileService.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "engine/http/Http.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/http/HttpHost.h"
#include "support/core/CoreTest.h"

namespace sandbox {
namespace {

class Files : public test::CoreTest
{
protected:
    engine::HttpResponse Get(const std::string& path) const
    {
        return engine::Http::SendBlocking({.Url = Box.Http().Url(path)});
    }

    Sandbox Box;
};

TEST_F(Files, DownloadsStayInsideTheStoredFilesAndUploadsNeedACharacter)
{
    File::WriteText(Path::Combine(Box.DataFolder(), "secret.txt"), "the sandbox's own");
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
    ASSERT_EQ(Box.Get<FileService>().Uploads().size(), 1U);
    EXPECT_TRUE(Box.Get<FileService>().Uploads()[0].starts_with("q7/1001/permanent/normal/"));

    upload.Form.clear();
    upload.AddField("dir_prefix", "../../elsewhere");
    upload.AddFile("file", base::AsBytes(std::string_view("bytes")), "a.png", "image/png");
    EXPECT_EQ(engine::Http::SendBlocking(upload).StatusCode, 400);
}

} // namespace
} // namespace sandbox

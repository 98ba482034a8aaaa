/*
 * Follows a server panic notice from its arrival to the report posted on the web. The notice shows
 * a dialog, then the frame is taken as a picture and uploaded, and a message with the picture's
 * link goes to a webhook. A loopback server plays both services, so the tests can read what was
 * sent. If the picture or its upload fails, the chain stops there and the webhook hears nothing.
 */
#include "script/panic/ServerPanicSystem.h"
#include "base/json/Json.h"
#include "core/settings/ClientSettings.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/player.h"
#include "support/base/ExpectedErrors.h"
#include "support/engine/LoopbackHttpServer.h"
#include "support/engine/PixelTest.h"
#include "support/script/ScriptTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

class ServerPanicSystemTest : public test::ScriptTest
{
protected:
    /// Without a drawing host, the frame cannot be read.
    explicit ServerPanicSystemTest(bool drawing = true) : m_Drawing(drawing) {}

    void SetUp() override
    {
        cspb::RegisterTypes();
        StartScript();
        // Both addresses must lead to the loopback server before a panic comes. The {0} is where
        // the notice's token goes.
        ClientSettings::Current().Services.PanicUploadUrl = Server.Url("/");
        ClientSettings::Current().Services.PanicWebhookUrl = Server.Url("/robot/send?access_token={0}");
        Server.Reply("/", {.Body = "stored"});
        Server.Reply("/robot/send", {.Body = "{\"errcode\":0}"});
        ServerPanicSystem::I().Init();
        // The picture is read from the frame, which only a drawing host has.
        if (m_Drawing) {
            Pictures.OpenHost();
        }
    }

    void TearDown() override
    {
        ServerPanicSystem::I().DeInit();
        // The settings are shared by the process, and the server they point to ends with this
        // test.
        ClientSettings::Current().Services = {};
        ScriptTest::TearDown();
    }

    // Hands the notice to the message manager, so it reaches the system by way of its registered
    // handler.
    static void Panic(std::string message, std::string token)
    {
        const Ptr<cspb::ServerPanicNtf> ntf = New<cspb::ServerPanicNtf>();
        ntf->errorMsg = std::move(message);
        ntf->ddToken = std::move(token);
        MessageMgr::HandleMessage(ntf);
    }

    test::LoopbackHttpServer Server;
    test::Snapshots Pictures;

private:
    bool m_Drawing;
};

class ServerPanicWithoutAScreenTest : public ServerPanicSystemTest
{
protected:
    ServerPanicWithoutAScreenTest() : ServerPanicSystemTest(false) {}
};

TEST_F(ServerPanicSystemTest, APanicShowsItsDialogThenPostsThePictureAndItsLink)
{
    // Quotes and a backslash would break a JSON body put together without escaping. The token's &
    // and = would split a query in the same way.
    Panic("Tide \"table\" broke \\ here", "a&b=c d");
    PumpUntil([&] { return !Server.Requests("/robot/send").empty(); });
    EXPECT_TRUE(Player.IsShown("UICommonPopWnd"));
    EXPECT_EQ(Player.Text("UICommonPopWnd", "contentBg/Text"), "Tide \"table\" broke \\ here");

    const test::ReceivedRequest upload = Server.Requests("/").at(0);
    ASSERT_TRUE(upload.FileNames.contains("file"));
    EXPECT_THAT(upload.FileNames.at("file"), testing::EndsWith(".png"));
    // A PNG file starts with one byte that is no text, followed by these three letters.
    EXPECT_EQ(upload.Form.at("file").substr(1, 3), "PNG");

    const test::ReceivedRequest hook = Server.LastRequest();
    // The token stays one query value, whatever it holds.
    EXPECT_EQ(hook.Query.size(), 1U);
    EXPECT_EQ(hook.Query.at("access_token"), "a&b=c d");
    const Json body = Json::Parse(hook.Body);
    EXPECT_EQ(body["msgtype"].StringOr(""), "text");
    // The link is the upload address plus the uploaded file's name. The service's answer,
    // "stored", plays no part in it.
    EXPECT_EQ(body["text"]["content"].StringOr(""),
              "描述:Tide \"table\" broke \\ here\n截图:" + Server.Url("/") + upload.FileNames.at("file"));
}

TEST_F(ServerPanicSystemTest, ARefusedUploadSendsNoLink)
{
    Server.Reply("/", {.Body = "full", .Status = 500});
    Panic("broken", "token");
    PumpUntil([&] { return !Server.Requests("/").empty(); });
    // The upload is seen before its answer has been handled. Ten more frames give a wrong link the
    // time to go out.
    StepFrames(10);
    EXPECT_TRUE(Server.Requests("/robot/send").empty());
}

// A screen that cannot be read gives no picture: the report ends there, where it posted an empty file as the picture
// and sent its link.
TEST_F(ServerPanicWithoutAScreenTest, AScreenThatCannotBeReadEndsTheReportWithAnError)
{
    const std::string unread = "The screen could not be read for the server panic's picture";
    test::ExpectError(unread);
    Panic("broken", "token");
    // Also stops at an upload, so that a wrong one fails the checks below at once and does not use
    // up the wait.
    PumpUntil([&] { return test::CountErrors(unread) > 0 || !Server.Requests("/").empty(); });
    EXPECT_TRUE(Player.IsShown("UICommonPopWnd")) << "the player still sees the message";
    EXPECT_TRUE(Server.Requests("/").empty());
    EXPECT_TRUE(Server.Requests("/robot/send").empty());
}

} // namespace
} // namespace Q7::ScriptCore

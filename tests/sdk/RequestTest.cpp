#include "core/settings/ClientSettings.h"
#include "sandbox/services/NameService.h"
#include "sdk/request/HttpResponseParser.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"
#include "support/engine/LoopbackHttpServer.h"
#include "support/sdk/SdkTest.h"

namespace ZUB {
namespace {

using Method = SDKCore::Method;
using testing::ElementsAre;
using testing::StartsWith;

constexpr Names::ServerName kService = Names::ServerName::Pay;

/// The service has the addresses "/a", "/b" and "/c".
class SdkRequest : public test::SdkTest
{
protected:
    SdkRequest()
    {
        const int port = Box.Http().Port();
        Box.Get<sandbox::NameService>().SetAddresses("pay2", {{port, "/a"}, {port, "/b"}, {port, "/c"}});
        StartSdk();
        Box.Http().ClearJournal();
    }

    void Serve(const std::string& address, int status)
    {
        for (const char* method : {"GET", "POST", "DELETE"}) {
            Box.Http().Route(method, address + "/*", [=](const sandbox::Request&) {
                return sandbox::Response{.Status = status, .Body = "from " + address};
            });
        }
    }

    sandbox::Request Sent()
    {
        SettleRequests();
        return Box.Http().Journal().back();
    }

    test::SdkAnswers Answers;
};

TEST_F(SdkRequest, ParametersTravelInTheQueryOrTheFormByMethod)
{
    Serve("/a", 200);
    const JsonObject param{{"client_id", "forged"}, {"n", 1}, {"b&=", "x y+z&q=1"}, {"flag", true}, {"none", nullptr}};
    const TextMap all{{"client_id", "q7:1.0.0"}, {"n", "1"}, {"b&=", "x y+z&q=1"}, {"flag", "True"}, {"none", ""}};
    const TextMap idAlone{{"client_id", "q7:1.0.0"}};
    const std::tuple<Method, TextMap, TextMap> cases[] = {
        {Method::Get, all, {}}, {Method::Post, idAlone, all}, {Method::Delete, all, all}};
    for (const auto& [method, query, form] : cases) {
        SDKCore::ZUBResuest(kService, "/x", method, param, nullptr);
        const sandbox::Request request = Sent();
        EXPECT_THAT(request.Query, testing::UnorderedElementsAreArray(query.begin(), query.end()));
        EXPECT_THAT(request.Form, testing::UnorderedElementsAreArray(form.begin(), form.end()));
    }
}

TEST_F(SdkRequest, AnAuthorisedRequestNeedsItsOwnToken)
{
    Serve("/a", 200);
    SDKCore::ZUBAccountRequest(kService, "/x", Method::Get, {}, Answers.Callback());
    Hub().AuthResultInfo.jwt = "account";
    SDKCore::ZUBCharacterRequest(kService, "/x", Method::Get, {}, Answers.Callback());
    SettleRequests();
    ASSERT_EQ(Answers.size(), 2U);
    EXPECT_EQ(Answers[0].Message, "error : Authorization V3SDKManager.Instance.AccountToken is null!");
    EXPECT_EQ(Answers[1].Message, "error : Authorization GlobalUtil.sCharacterJwtToken is null! ");
    EXPECT_THAT(Requests(), ElementsAre());

    GlobalUtil::sCharacterJwtToken = "character";
    Http2::UdidSource = [] { return std::string("device"); };
    SDKCore::ZUBAccountRequest(kService, "/x", Method::Get, {}, nullptr);
    EXPECT_EQ(Sent().BearerToken(), "account");
    EXPECT_EQ(Sent().Header("udid"), "device");
    EXPECT_EQ(Sent().Header("bundle-id"), "org.example.q7");
    SDKCore::ZUBCharacterRequest(kService, "/x", Method::Get, {}, nullptr, {{"udid", "own"}});
    EXPECT_EQ(Sent().BearerToken(), "character");
    EXPECT_EQ(Sent().Header("udid"), "own");
}

TEST_F(SdkRequest, AFailureGoesOnToTheNextAddressAndOnlyTheLastReports)
{
    Serve("/a", 500);
    Serve("/b", 503);
    Serve("/c", 404);
    SDKCore::ZUBResuest(kService, "/x", Method::Post, {{"k", "v"}}, Answers.Callback(), {{"X-Own", "1"}});

    EXPECT_EQ(Sent().Form.at("k"), "v");
    EXPECT_EQ(Sent().Header("x-own"), "1");
    EXPECT_THAT(Requests(), ElementsAre("POST /a/x", "POST /b/x", "POST /c/x"));
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_FALSE(Answers[0].Success);
    EXPECT_EQ(Answers[0].Message, "Request failed: Not Found");
    EXPECT_EQ(Answers[0].Content, "from /c");
}

TEST_F(SdkRequest, NoSuccessStatusIsSentTwice)
{
    for (const int status : {201, 204, 304}) {
        Serve("/a", status);
        SDKCore::ZUBResuest(kService, "/x", Method::Post, {}, Answers.Callback());
        SettleRequests();
        EXPECT_TRUE(Answers.back().Success) << status;
    }
    EXPECT_THAT(Requests(), ElementsAre("POST /a/x", "POST /a/x", "POST /a/x"));
}

// A service that takes the request and never answers ends it on the SDK's own limit, long before the HTTP client's
// limit of a whole exchange, which this test sets far out.
TEST_F(SdkRequest, AServiceThatFallsSilentIsLeftOnceNoByteHasComeForAWhile)
{
    const TimeSpan usualLimit = HttpRequest::DefaultTimeout();
    const TimeSpan usualSilence = Http2::SilenceLimit;
    HttpRequest::SetDefaultTimeout(TimeSpan::FromMinutes(30));
    Http2::SilenceLimit = TimeSpan::FromSeconds(0.5);
    for (const char* address : {"/a/*", "/b/*", "/c/*"}) {
        Box.Http().SetFault(address, sandbox::HttpFault::Stall);
    }
    SDKCore::ZUBResuest(kService, "/x", Method::Get, {}, Answers.Callback());
    SettleRequests();
    HttpRequest::SetDefaultTimeout(usualLimit);
    Http2::SilenceLimit = usualSilence;
    Box.Http().ClearFaults();

    EXPECT_THAT(Requests(), ElementsAre("GET /a/x", "GET /b/x", "GET /c/x"));
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_EQ(Answers[0].Message, "Processing the request Timed Out!");
}

// A service that sends its header and then a byte of its body each second is no silent one, and the HTTP client's
// limit of a whole exchange, set far out here, is no bound that a player can live with: the limit of an answer ends
// it, after which the next address is tried, as for a silent one.
TEST_F(SdkRequest, AServiceThatDripsItsAnswerIsLeftAtTheLimitOfAnAnswer)
{
    const TimeSpan usualLimit = HttpRequest::DefaultTimeout();
    const TimeSpan usualAnswer = Http2::AnswerLimit;
    HttpRequest::SetDefaultTimeout(TimeSpan::FromMinutes(30));
    Http2::AnswerLimit = TimeSpan::FromSeconds(1.5);
    for (const char* address : {"/a", "/b", "/c"}) {
        Serve(address, 200);
        Box.Http().SetFault(std::string(address) + "/*", sandbox::HttpFault::Drip);
    }
    SDKCore::ZUBResuest(kService, "/x", Method::Get, {}, Answers.Callback());
    SettleRequests();
    HttpRequest::SetDefaultTimeout(usualLimit);
    Http2::AnswerLimit = usualAnswer;
    Box.Http().ClearFaults();

    EXPECT_THAT(Requests(), ElementsAre("GET /a/x", "GET /b/x", "GET /c/x"));
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_EQ(Answers[0].Message, "Processing the request Timed Out!");
}

TEST_F(SdkRequest, ABadAddressIsReportedOnceAndWithoutItsQuery)
{
    Http2::Post("ftp://x/y?token=secret", kService, TextMap{{"k", "v"}}, Answers.Callback());
    SettleRequests();
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_EQ(Answers[0].Message, "error : url error -> url = ftp://x/y");
}

TEST_F(SdkRequest, ACallbackThatThrowsHearsOfItAndNoneRunsAfterShutdown)
{
    Serve("/a", 200);
    SDKCore::ZUBResuest(kService, "/x", Method::Get, {}, [&](bool success, const auto& message, const auto& content) {
        Answers.Callback()(success, message, content);
        if (success) {
            throw std::runtime_error("bad body");
        }
    });
    SettleRequests();
    SDKCore::ZUBResuest(kService, "/x", Method::Get, {}, Answers.Callback());
    StopSdk();
    SettleRequests();

    ASSERT_EQ(Answers.size(), 2U);
    EXPECT_EQ(Answers[1].Message, "HTTPRequest callback has exception:bad body");
}

TEST_F(SdkRequest, ADownloadIsTriedOnceAndARefusalsBodyIsItsMessage)
{
    const auto keep = [&](bool success, const std::string& message, const Bytes& data) {
        Answers.push_back({success, message, ToText(data)});
    };
    for (const int status : {200, 403}) {
        Serve("/a", status);
        Http2::GetWithDownloadData(Box.Http().Url("/a/file"), keep);
        SettleRequests();
    }
    EXPECT_THAT(Answers, ElementsAre(testing::FieldsAre(true, "Request success", "from /a"),
                                     testing::FieldsAre(false, "from /a", "")));

    // An answer that says it carries nothing is no file, though it is a success.
    Answers.clear();
    Box.Http().SetFault("/a/*", sandbox::HttpFault::NoContent);
    Http2::GetWithDownloadData(Box.Http().Url("/a/file"), keep);
    SettleRequests();
    EXPECT_THAT(Answers, ElementsAre(testing::FieldsAre(false, testing::HasSubstr("no file: 204"), "")));
    Box.Http().ClearFaults();
}

TEST_F(SdkRequest, AnUnknownCertificateIsRefusedUntilTheSettingsNameItsAuthority)
{
    test::LoopbackHttpServer server(test::LoopbackHttpServer::Security::Tls);
    server.Reply("/x", {.Body = "ok"});
    Http2::Get(server.Url("/x"), kService, Answers.Callback());
    SettleRequests();
    EXPECT_THAT(Answers.at(0).Message, StartsWith("Request Finished with Error! "));
    EXPECT_TRUE(server.Requests().empty());

    QEL::ClientSettings::Apply({.ExtraAuthorityFile = server.CertificateFile()});
    Http2::Get(server.Url("/x"), kService, Answers.Callback());
    SettleRequests();
    EXPECT_EQ(Answers.at(1).Content, "ok");
}

TEST_F(SdkRequest, ThePublicAddressComesFromTheLookupPageIfOneIsSet)
{
    EXPECT_EQ(Await(CommonUtil::GetCommunalIP()), "");
    QEL::ClientSettings::Current().IpLookupUrl = Box.Http().Url();
    Box.Http().Get("/static/customercare/yourip.asp", [](const sandbox::Request&) {
        return sandbox::Response{.Body = "<h1>You</h1><h2>192.0.2.7</h2><h2>other</h2>"};
    });
    EXPECT_EQ(Await(CommonUtil::GetCommunalIP()), "192.0.2.7");
}

TEST(HttpResponseParserTest, GivesEachOutcomeItsCode)
{
    const std::pair<HttpResponse, std::string> cases[] = {
        {{.State = HttpState::Finished, .StatusCode = 200, .Body = ToBytes("[1]")}, "True 2000 success null"},
        {{.State = HttpState::Finished, .StatusCode = 403, .StatusMessage = "Forbidden", .Body = ToBytes("{}")},
         "False 2001 Forbidden {}"},
        {{.State = HttpState::Aborted}, "False 2001 Request Aborted! null"},
        {{.State = HttpState::ConnectionTimedOut}, "False 2007 Connection Timed Out! null"},
        {{.State = HttpState::TimedOut, .StatusCode = 200}, "False 2007 Processing the request Timed Out! null"},
    };
    for (const auto& [response, expected] : cases) {
        std::string reported;
        HttpResponseParser::Parse<std::string>(
            response, [](const Json& body) { return body.Dump(); },
            [&](bool success, int code, const std::string& message, const std::string& data) {
                reported = Format("{0} {1} {2} {3}", success, code, message, data);
            });
        EXPECT_EQ(reported, expected);
    }
}

} // namespace
} // namespace ZUB

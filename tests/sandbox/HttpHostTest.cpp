#include "sandbox/http/HttpHost.h"

#include "engine/http/Http.h"
#include "support/engine/EngineTest.h"

namespace sandbox {
namespace {

using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

class Http : public test::EngineTest
{
protected:
    Http()
    {
        Host.Get("/files/*", [](const Request& request) { return Response{.Body = request.Path}; });
        Host.Get("/files/special", [](const Request&) { return Response{.Body = "special"}; });
    }

    HttpResponse Get(const std::string& path) const { return engine::Http::SendBlocking({.Url = Host.Url(path)}); }

    HttpHost Host;
};

TEST_F(Http, TheBestPatternAnswersAndEveryRequestIsNoted)
{
    test::ExpectError("boom");
    Host.Get("/broken", [](const Request&) -> Response { throw std::runtime_error("boom"); });

    EXPECT_EQ(Get("/files/a%20b?x=1%262").Text(), "/files/a b");
    EXPECT_EQ(Get("/files/special").ContentLength, 7);
    EXPECT_EQ(Get("/nothing").StatusCode, 404);
    EXPECT_EQ(Get("/broken").StatusCode, 500);
    EXPECT_EQ(Host.Journal().size(), 4u);
    EXPECT_EQ(Host.Journal("/files/*").at(0).Param("x"), "1&2");
}

TEST_F(Http, FormsOfAnySizeAndBothKindsAreRead)
{
    Host.Post("/form",
              [](const Request& request) { return Response{.Body = request.BearerToken() + request.Param("a")}; });
    HttpRequest request{.Url = Host.Url("/form"), .Method = HttpMethod::Post};
    request.Headers.Set("Authorization", "Bearer key");
    EXPECT_EQ(engine::Http::SendBlocking(request).Text(), "key");

    const std::string text(20'000, '=');
    request.AddField("a", text);
    EXPECT_EQ(engine::Http::SendBlocking(request).Text(), "key" + text);

    request.AddFile("log", AsBytes("lines"), "log.txt");
    EXPECT_EQ(engine::Http::SendBlocking(request).Text(), "key" + text);
    EXPECT_EQ(Host.Journal().back().Form.GetOr("log"), "lines");
    EXPECT_EQ(Host.Journal().back().FileNames.GetOr("log"), "log.txt");
}

TEST_F(Http, AFaultSpoilsItsOwnRouteAsOftenAsItIsTold)
{
    Host.SetFault("/files/a", HttpFault::Refuse, 1);
    EXPECT_TRUE(Get("/files/b").IsSuccess());
    EXPECT_EQ(Get("/files/a").StatusCode, 503);
    EXPECT_TRUE(Get("/files/a").IsSuccess());

    Host.SetFault("/files/a", HttpFault::Garbage);
    EXPECT_THAT(Get("/files/a").Text(), testing::AllOf(testing::SizeIs(8), testing::Ne("/files/a")));

    Host.SetFault("/files/a", HttpFault::Cut);
    EXPECT_EQ(Get("/files/a").State, engine::HttpState::Error);
}

TEST_F(Http, AStallLastsUntilItIsLiftedOrTheHostStops)
{
    const auto stall = [&] {
        Host.SetFault("*", HttpFault::Stall, 1);
        const engine::Task<HttpResponse> held = engine::Http::SendAsync({.Url = Host.Url("/files/a")});
        PumpUntil([&] { return Host.StalledCount() == 1; });
        return held;
    };
    const auto lifted = stall();
    EXPECT_TRUE(Get("/files/b").IsSuccess());
    Host.ClearFaults();
    EXPECT_EQ(Await(lifted).Text(), "/files/a");

    const auto stopped = stall();
    Host.Stop();
    EXPECT_FALSE(Await(stopped).IsSuccess());
}

} // namespace
} // namespace sandbox

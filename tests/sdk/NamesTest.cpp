/*
 * Feeds sandboxed "/batchlocate" answers to the shared name table and checks which URL it then
 * gives for a service. Entry builds one server's JSON, List wraps such entries in a "servers"
 * object, and LookUp serves the answer, runs Init and returns whether it succeeded. The table is a
 * shared instance, so a second look-up within a test acts on what the first one left behind.
 */
#include "sdk/names/Names.h"

#include "base/text/Strings.h"
#include "core/settings/ClientSettings.h"
#include "support/sdk/SdkTest.h"

namespace ZUB {
namespace {

using enum Names::ServerName;

/// Each address is "schema host port path", with "-" for an empty part.
Json Entry(const std::vector<std::string>& addresses)
{
    Json entry = Json::Object();
    for (size_t i = 0; i < 3; ++i) {
        // A missing address becomes three spaces, which split into four empty parts, so parts[3]
        // can be read for it too. A host written with a hyphen would not come through unchanged.
        const std::vector<std::string> parts =
            Split(i < addresses.size() ? Replace(addresses[i], "-", "") : "   ", ' ');
        const std::string suffix = i == 0 ? "" : ToString(i + 1);
        entry.Set("schema" + suffix, parts[0]).Set("host" + suffix, parts[1]).Set("https_port" + suffix, parts[2]);
        entry.Set("path" + suffix, parts[3]).Set("port" + suffix, 80);
    }
    return entry;
}

class NameLookup : public test::SdkTest
{
protected:
    bool LookUp(const Json& answer, Names::Env env = Names::Env::gold)
    {
        Box.Http().Post("/batchlocate", [answer](const sandbox::Request&) { return sandbox::Response::Of(answer); });
        // Starts as false, so an Init that never answers counts as a failure. Shared ownership
        // keeps the flag alive for a callback that comes after the return.
        const auto result = std::make_shared<bool>();
        Table.Init("q7", "1.0", env, [result](bool success, const std::string&) { *result = success; });
        SettleRequests();
        return *result;
    }

    bool List(std::initializer_list<std::pair<std::string, Json>> servers)
    {
        return LookUp(Json::Object({{"servers", Json::Object(servers)}}));
    }

    Names& Table = Names::SharedInstance();
    QEL::ClientSettings& Settings = QEL::ClientSettings::Current();
};

TEST_F(NameLookup, UsesTheFirstValidAddressOrElseTheDefault)
{
    ASSERT_TRUE(List({{"auth2", Entry({"- one 1 -", "https two 443 /auth", "https three 3 -"})},
                      {"pay2", Entry({"https pay 8443 -"})},
                      {"message", Entry({"https m 443 -"})}}));
    // The first address has no schema and is passed over. The second wins, and its port 443 is
    // left out of the https URL, whereas 8443 stays in the one for Pay.
    EXPECT_EQ(Table.GetServerUrl(Auth), "https://two/auth");
    EXPECT_EQ(Table.GetServerUrl(Pay), "https://pay:8443");
    EXPECT_EQ(Table.GetServerUrl(GateWay), "");

    Settings.Gold.DefaultHost = "gold.test";
    Settings.Dev.DefaultHost = "dev.test";
    EXPECT_EQ(Table.GetServerUrl(Message), "https://message.gold.test");
    EXPECT_TRUE(LookUp(Json::Object({{"servers", Json::Array()}}), Names::Env::dev));
    EXPECT_EQ(Table.GetServerUrl(Auth), "https://api.dev.test/zub/auth2");
}

TEST_F(NameLookup, AnAnswerWithoutServersKeepsTheTableAndABrokenEntryCutsItShort)
{
    ASSERT_TRUE(List({{"auth2", Entry({"https auth 443 -"})}}));
    EXPECT_FALSE(LookUp(Json::Object({{"error_code", 1}})));
    EXPECT_EQ(Table.GetServerUrl(Auth), "https://auth");

    // The entries are read in order: "pay2" is kept, then the null "path3" breaks "auth2". The old
    // address of Auth is gone as well, unlike after an answer with no "servers".
    EXPECT_FALSE(
        List({{"pay2", Entry({"https pay 443 -"})}, {"auth2", Entry({"https auth 443 -"}).Set("path3", nullptr)}}));
    EXPECT_EQ(Table.GetServerUrl(Pay), "https://pay");
    EXPECT_EQ(Table.GetServerUrl(Auth), "");
}

TEST_F(NameLookup, TwoRequestsThatFailTogetherMoveTheServiceOnOnce)
{
    ASSERT_TRUE(List({{"auth2", Entry({"http host 8 -", "http host 81 -", "http host 9 /v2"})}}));
    EXPECT_EQ(Table.RetryGetServerUrl(Auth, "http://host:8/a?x=http://host:8"), "http://host:81/a?x=http://host:8");
    // The failed URL names port 8, which the table has already left, so this caller gets port 81
    // too and port 9 is not used up. Port 82 is refused although its text starts like port 8.
    EXPECT_EQ(Table.RetryGetServerUrl(Auth, "http://host:8/b"), "http://host:81/b");
    EXPECT_EQ(Table.RetryGetServerUrl(Auth, "http://host:82/b"), "");
    EXPECT_EQ(Table.GetServerUrl(Auth), "http://host:81");

    EXPECT_EQ(Table.RetryGetServerUrl(Auth, "http://host:81/b"), "http://host:9/v2/b");
    EXPECT_EQ(Table.RetryGetServerUrl(Auth, "http://host:9/v2/b"), "");
    EXPECT_EQ(Table.GetServerUrl(Auth), "http://host:9/v2");
    EXPECT_EQ(Table.RetryGetServerUrl(Name, "http://host:8/a"), "");
}

TEST_F(NameLookup, TheChatServerFallsBackOnlyIfItIsNotListed)
{
    Settings.FallbackChatHost = "chat.test";
    EXPECT_EQ(Table.GetChatServer(),
              (TextMap{{"host", "chat.test"}, {"https_port", "7666"}, {"path", ""}, {"schema", "tcp"}}));
    ASSERT_TRUE(List({{Settings.ChatServerKey, Entry({"tcp listed 5222 -"})}}));
    EXPECT_EQ(Table.GetChatServer().at("https_port"), "5222");
    // Being listed decides, not being usable: an entry with three empty addresses gives an empty
    // map, not the fallback host.
    ASSERT_TRUE(List({{Settings.ChatServerKey, Entry({})}}));
    EXPECT_TRUE(Table.GetChatServer().empty());
}

} // namespace
} // namespace ZUB

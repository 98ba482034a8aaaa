/*
 * Checks what AppInfos reports for the entrance type, the chosen server, the switches and the
 * debug gateway, and then how login names map to platforms and how saved accounts survive a JSON
 * round trip. The AppInfos tests store a value or apply a ClientSettings first and read
 * afterwards, because the getters answer from that shared static state. The last two groups use no
 * fixture, as they only convert values they build themselves.
 */
#include "online/platform/AppInfos.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Preferences.h"
#include "online/login/CharacterData.h"
#include "online/login/LoginAuthType.h"
#include "support/core/CoreTest.h"

namespace QEL {
namespace {

using ZUB::Login::Platform;

class AppInfosTest : public test::CoreTest
{};

TEST_F(AppInfosTest, TheEnvironmentComesFromThePreferenceAndGoldIsTheDefault)
{
    ClientSettings settings;
    settings.Beta.NameService = "http://127.0.0.1:1/beta";
    settings.Gold.NameService = "http://127.0.0.1:1/gold";
    ClientSettings::Apply(settings);

    // Only 1 and 2 leave gold here: 0, 3 and 4 all fall back to it.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "gold"}, {1, "beta"}, {2, "dev"}, {3, "gold"}, {4, "gold"}};
    for (const auto& [type, env] : cases) {
        AppInfos::SetEntranceType(type);
        EXPECT_EQ(AppInfos::Env(), env) << type;
    }
    AppInfos::SetEntranceType(1);
    EXPECT_EQ(AppInfos::ClientKey(), "Pq7WmT2xYc");
    EXPECT_EQ(AppInfos::NameServiceHost(), "http://127.0.0.1:1/beta");
    AppInfos::SetEntranceType(0);
    // Type 0 reads back as 3, so code that compares EntranceType() with 0 would not recognise
    // gold.
    EXPECT_EQ(AppInfos::EntranceType(), 3);
    EXPECT_EQ(AppInfos::ClientKey(), "Uf3GvX9aQe");
    EXPECT_EQ(AppInfos::NameServiceHost(), "http://127.0.0.1:1/gold");
    EXPECT_FALSE(AppInfos::IsDebug());
    EXPECT_EQ(AppInfos::FullVersion(), AppInfos::Version() + ".6002");
}

TEST_F(AppInfosTest, TheChosenServerIsKeptPerEnvironment)
{
    AppInfos::SetEntranceType(1);
    AppInfos::SetSelectServerID(7);
    AppInfos::SetEntranceType(2);
    // The environment is part of the preference key. The 7 was stored while beta was chosen, so
    // dev finds nothing under its own key and gives 0, and going back to beta finds the 7 again.
    EXPECT_EQ(AppInfos::SelectServerPrefKey(), "CS_New_dev");
    EXPECT_EQ(AppInfos::SelectServerID(), 0);
    AppInfos::SetEntranceType(1);
    EXPECT_EQ(AppInfos::SelectServerID(), 7);
}

TEST_F(AppInfosTest, SwitchesAreOnOnlyForAStoredOne)
{
    // Nothing has been stored yet, so these two lines show the defaults, which differ: one switch
    // starts on, the other off.
    EXPECT_TRUE(AppInfos::EnableFTE());
    EXPECT_FALSE(AppInfos::EnableButtonGroup());
    // A stored 2 turns the switch off although it is not zero, so the stored number is not read as
    // a plain truth value.
    Preferences::SetInt(AppInfos::EnableFTEPrefKey, 2);
    EXPECT_FALSE(AppInfos::EnableFTE());
    AppInfos::SetUseDebugDLC(true);
    EXPECT_TRUE(AppInfos::UseDebugDLC());
}

TEST_F(AppInfosTest, DebugGatewaysComeFromTheSettingsAndNoneWithout)
{
    // With no host in the settings the result is empty, not a bare ":30021" that a caller could
    // take for an address.
    AppInfos::SetSelectGateway(GatewayType::dev2);
    EXPECT_EQ(AppInfos::SelectIpAndGateway(), "");

    ClientSettings settings;
    settings.DebugGatewayHost = "127.0.0.1";
    settings.BetaGatewayHost = "localhost";
    ClientSettings::Apply(settings);
    // The dev types share one host and differ by port, with dev2 and dev3 on the same one. Beta
    // takes its host from a setting of its own.
    const std::vector<std::pair<GatewayType, std::string>> cases{{GatewayType::empty, ""},
                                                                 {GatewayType::dev, "127.0.0.1:30011"},
                                                                 {GatewayType::dev2, "127.0.0.1:30021"},
                                                                 {GatewayType::dev3, "127.0.0.1:30021"},
                                                                 {GatewayType::beta, "localhost:30141"}};
    for (const auto& [type, address] : cases) {
        AppInfos::SetSelectGateway(type);
        EXPECT_EQ(AppInfos::SelectIpAndGateway(), address);
    }
}

TEST(LoginAuthTypeTest, NamesMapToPlatformsAndBack)
{
    EXPECT_EQ(LoginAuthType::ToPlatform("facebook"), Platform::Facebook);
    EXPECT_EQ(LoginAuthType::ToPlatform("googleplusv3"), Platform::GooglePlusV3);
    EXPECT_EQ(LoginAuthType::ToPlatform("apple"), Platform::Apple);
    // This name has an SDKLoginType but no platform to itself, so it ends as Anonymous.
    EXPECT_EQ(LoginAuthType::ToPlatform("googleplay"), Platform::Anonymous);
    // Default and Anonymous write the same text, so the text cannot tell which of the two it came
    // from.
    EXPECT_EQ(LoginAuthType::ToString(Platform::Default), "anonymous");
    EXPECT_EQ(LoginAuthType::ToString(Platform::Anonymous), "anonymous");
    EXPECT_EQ(LoginAuthType::ToString(Platform::GooglePlusV3), "googleplusv3");
    EXPECT_EQ(LoginAuthType::ToString(SDKLoginType::GooglePlay), "googleplay");
    EXPECT_EQ(LoginAuthType::ToString(SDKLoginType::Unknown), "anonymous");
    EXPECT_EQ(LoginAuthType::ToSDKLoginType("weibo"), SDKLoginType::WeiBo);
    // Names match by exact case.
    EXPECT_EQ(LoginAuthType::ToSDKLoginType("Weibo"), SDKLoginType::Unknown);
}

TEST(CharacterDataTest, TheSavedFormKeepsEverythingButThePassword)
{
    AccountSaveData record;
    CharacterData character;
    character.username = "Ann";
    character.password = "secret";
    // Above 4,294,967,295, so an id squeezed through 32 bits on the way would come back changed.
    // The login time below tests the same.
    character.playerid = 5'000'000'000;
    character.serverid = 3;
    character.lastlogintime = 1'700'000'000'000;
    character.action = LoginAction::LoginCharacter;
    record.Account_List.push_back(character);

    const std::string text = record.ToJsonText();
    // Searching the whole text finds the password under whatever key it might be written.
    EXPECT_EQ(text.find("secret"), std::string::npos);
    const AccountSaveData read = AccountSaveData::FromJsonText(text);
    ASSERT_EQ(read.Account_List.size(), 1U);
    EXPECT_EQ(read.Account_List[0].username, "Ann");
    EXPECT_EQ(read.Account_List[0].password, "");
    EXPECT_EQ(read.Account_List[0].playerid, 5'000'000'000);
    EXPECT_EQ(read.Account_List[0].lastlogintime, 1'700'000'000'000);
    EXPECT_EQ(read.Account_List[0].action, LoginAction::LoginCharacter);
    // Well-formed JSON, but an array where an object is needed.
    EXPECT_THROW(AccountSaveData::FromJsonText("[1]"), FormatError);
}

} // namespace
} // namespace QEL

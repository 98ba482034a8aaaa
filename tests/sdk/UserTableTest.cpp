/*
 * Exercises the stored table of log-ins through its single shared instance and, beside it, through
 * the raw text of its file. Updates and deletes go in by the instance, and answers come back
 * newest first. The tests then damage, delete or block the file to see what survives. Since
 * instance and file outlive a test, the fixture rewrites the file before each one.
 */
#include "base/files/File.h"
#include "sdk/users/SdkUserTable.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/FullDisk.h"
#include "support/core/CoreTest.h"

namespace ZUB {
namespace {

class UserTable : public test::CoreTest
{
protected:
    // The file has to exist beforehand: as the last lines of the damage test show, an update
    // without file or copy stores nothing and creates none.
    UserTable() { File::WriteText(SdkUserTable::SdkUserTablePath(), "<root/>"); }

    static SdkUserTable& Table() { return SdkUserTable::Ins(); }
    static std::string FileText() { return File::ReadText(SdkUserTable::SdkUserTablePath()); }

    static SDKAuthChannelUserInfo User(int type, const std::string& id, int64_t time)
    {
        return {.LoginType = type, .LoginTimeStamp = time, .Token = "secret-token-" + id, .UserId = id};
    }
};

TEST_F(UserTable, KeepsOneEntryPerUserAndAnswersTheNewestFirst)
{
    Table().UpdateInfo(User(1, "fb-1", 100));
    // Same type and id as the line before, so this replaces the time 100 with 300. Four updates
    // thus leave three entries, ordered 500, 300, 200.
    Table().UpdateInfo(User(1, "fb-1", 300));
    Table().UpdateInfo(User(7, "Łódź-device", 500));
    Table().UpdateInfo(User(1, "fb-2", 200));

    const std::vector<SDKAuthChannelUserInfo> entries = Table().GetInfo().value();
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].UserId, "Łódź-device");
    EXPECT_EQ(entries[1].LoginTimeStamp, 300);
    EXPECT_EQ(entries[1].Token, "secret-token-fb-1");
    EXPECT_EQ(Table().GetLastInfo().value().LoginType, 7);

    // The time 0 differs from the stored 500, yet the entry goes: the time plays no part in
    // finding it.
    Table().DeleteInfo(User(7, "Łódź-device", 0));
    EXPECT_EQ(Table().GetLastInfo().value().UserId, "fb-1");
}

TEST_F(UserTable, KeepsTokensAvatarsAndAuthCodesOutOfTheFile)
{
    SDKAuthChannelUserInfo user = User(3, "google-1", 100);
    user.AvatarURL = "https://pictures.example.org/me?access_token=avatar-secret";
    user.JsonString = R"({"displayName":"Me","serverAuthCode":"auth-code-secret","idToken":"id-secret"})";
    Table().UpdateInfo(user);

    const std::string text = FileText();
    for (const char* secret : {"secret-token-google-1", "avatar-secret", "auth-code-secret", "id-secret"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    const SDKAuthChannelUserInfo stored = Table().GetLastInfo().value();
    EXPECT_EQ(stored.Token, user.Token);
    EXPECT_EQ(stored.AvatarURL, user.AvatarURL);
    // Token and avatar address come back whole although the file does not show them, while the two
    // secret JSON keys are dropped even for the reader.
    EXPECT_EQ(stored.JsonString, R"({"displayName":"Me"})");
}

TEST_F(UserTable, SkipsAnEntryThatDoesNotReadAndReadsAFileThatIsNoXmlFromItsCopy)
{
    // The first entry fails on its login type, which is no number. The second holds its token and
    // user id in Base64, and its absent email reads as empty.
    File::WriteText(SdkUserTable::SdkUserTablePath(),
                    R"(<root><info login_type="x" login_timestamp="1" user_id="YQ=="/>)"
                    R"(<info login_type="1" login_timestamp="5" token="YWJj" user_id="Ym9i"/></root>)");
    const std::vector<SDKAuthChannelUserInfo> entries = Table().GetInfo().value();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].UserId, "bob");
    EXPECT_EQ(entries[0].Token, "abc");
    EXPECT_EQ(entries[0].Email, "");

    // The read above gave the file its copy, which stands in for it once it is no XML.
    test::ExpectError("The user table in");
    File::WriteText(SdkUserTable::SdkUserTablePath(), "<root><info");
    EXPECT_EQ(Table().GetLastInfo().value().UserId, "bob");
    EXPECT_EQ(File::ReadText(SdkUserTable::SdkUserTablePath() + ".damaged"), "<root><info");

    // With the copy lost as well, the table is empty, and the next log-in is its first entry.
    File::WriteText(SdkUserTable::SdkUserTablePath(), "<root><info");
    // An intact copy would be read instead, as above, so it has to be broken too.
    File::WriteText(SdkUserTable::SdkUserTablePath() + ".copy", "<root");
    EXPECT_TRUE(Table().GetInfo().value().empty());
    Table().UpdateInfo(User(7, "device", 9));
    EXPECT_EQ(Table().GetLastInfo().value().UserId, "device");

    File::Delete(SdkUserTable::SdkUserTablePath());
    File::Delete(SdkUserTable::SdkUserTablePath() + ".copy");
    Table().UpdateInfo(User(7, "device", 10));
    EXPECT_FALSE(Table().GetLastInfo());
    EXPECT_FALSE(File::Exists(SdkUserTable::SdkUserTablePath()));
}

TEST_F(UserTable, ALogInOnAFullDiskIsKeptAndWrittenOnceThereIsRoom)
{
    Table().UpdateInfo(User(7, "device", 100));
    const std::string before = FileText();
    test::ExpectError("K8Z_USER_TABLE.xml cannot be saved");
    {
        const test::FullDisk disk;
        Table().UpdateInfo(User(7, "device", 200));
        Table().UpdateInfo(User(1, "fb-1", 300));
        EXPECT_EQ(Table().GetLastInfo().value().UserId, "fb-1");
        // Memory already holds both log-ins, the device's moved from 100 to 200, while the file
        // keeps its old text.
        EXPECT_EQ(Table().GetInfo().value().size(), 2U);
        // Time passes with the disk still full; further failures must not add to the one error
        // counted below.
        Step(10);
        Step(10);
    }
    EXPECT_EQ(test::CountErrors("K8Z_USER_TABLE.xml"), 1);
    EXPECT_EQ(FileText(), before);

    // The next try, at most five minutes on, writes what waited.
    for (int second = 0; second < 300 && FileText() == before; ++second) {
        Step(1);
    }
    // Drops the instance, so the entries below have to come from the file rather than from memory.
    SdkUserTable::Reset();
    const std::vector<SDKAuthChannelUserInfo> entries = Table().GetInfo().value();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[1].LoginTimeStamp, 200);
}

} // namespace
} // namespace ZUB

/*
 * Follows the device id from its sources to Foundation::GetUDID, and checks how the hardware is
 * rated and what is reported when the device does not tell. The DeviceId fixture installs a Phone
 * that holds advertising id requests until the test answers them, and whose external storage is a
 * temporary folder. Tests of the start call Init and then let time pass; tests of the stored id
 * call GetUDID directly after changing the preferences, the shared file or the user table. Much of
 * this state is static, so TearDown has to undo it for the tests that follow.
 */
#include "base/files/File.h"
#include "base/files/TemporaryFolder.h"
#include "engine/java/Java.h"
#include "engine/platform/Preferences.h"
#include "sdk/android/GoogleAdvertisingId.h"
#include "sdk/device/DeviceServices.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GameFileUtilAndroid.h"
#include "sdk/device/VXOpenUDID.h"
#include "sdk/login/Platform.h"
#include "sdk/users/SdkUserTable.h"
#include "support/base/BlockUntil.h"
#include "support/sdk/SdkTest.h"

#include <functional>
#include <string>
#include <vector>

namespace ZUB {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

constexpr const char* kAdvertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
// In upper case, unlike the other id, so the tests also show that the case is kept as it came.
constexpr const char* kLateAdvertisingId = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

/// A phone that answers when the test says so.
struct Phone : DeviceServices
{
    // Keeps the callback instead of answering; calling Waiting with an identifier later plays the
    // phone's answer, and not calling it plays a phone that stays silent.
    bool RequestAdvertisingIdentifier(const Action<const AdvertisingIdentifier&>& answer) override
    {
        Waiting.Add(answer);
        return true;
    }
    // A folder apart from the preferences, so files written here remain after
    // Preferences::DeleteAll.
    std::string ExternalStorageFolder() override { return Storage.Root(); }

    CallbackList<const AdvertisingIdentifier&> Waiting;
    TemporaryFolder Storage;
};

class DeviceId : public test::SdkTest
{
protected:
    DeviceId() { DeviceServices::Install(ThePhone); }

    // The phone is uninstalled first, so what follows no longer reaches it. RequestExternal then
    // settles the storage permission anew, since some tests set mCanWriteStorage by hand, and the
    // suffix callback is removed before the base class tears down the SDK.
    void TearDown() override
    {
        DeviceServices::Install(nullptr);
        GameFileUtilAndroid::RequestExternal();
        VXOpenUDID::SetAccountSuffix(nullptr);
        ThePhone.reset();
        SdkTest::TearDown();
    }

    // The callback may run more than once, so Reports collects each call while Udid holds the id
    // as read in the latest one. With the exception enabled, GetUDID throws until the id is
    // settled.
    void Init()
    {
        Foundation::SetUdidExceptionEnable(true);
        Hub().Init(AppInfo(), nullptr, [this](bool hasAdvertisingId) {
            Reports.push_back(hasAdvertisingId);
            Udid = Foundation::GetUDID();
        });
    }

    std::shared_ptr<Phone> ThePhone = std::make_shared<Phone>();
    std::vector<bool> Reports;
    std::string Udid;
};

TEST_F(DeviceId, IsBuiltFromTheAdvertisingIdAndNotBeforeThatIsKnown)
{
    Init();
    EXPECT_THROW(Foundation::GetUDID(), std::logic_error);
    // A second request is refused while the one made by Init is still waiting for its answer.
    EXPECT_FALSE(Foundation::RequestGoogleAdvertisingIDAsync([](const std::string&) {}));
    ThePhone->Waiting({.Id = kAdvertisingId});
    // Runs past the time limit for the answer, which lies near three seconds, so the single report
    // below also proves that the limit adds no second one.
    RunFor(4);

    EXPECT_THAT(Reports, ElementsAre(true));
    EXPECT_THAT(Udid, MatchesRegex("[0-9a-f]{16}@" + std::string(kAdvertisingId)));
    EXPECT_EQ(VXOpenUDID::GetGAID(), kAdvertisingId);
    EXPECT_EQ(Foundation::GoogleAdvertisingID(), kAdvertisingId);
}

TEST_F(DeviceId, ALateAdvertisingIdIsReportedAgainButLeavesTheDeviceId)
{
    Init();
    // The two steps straddle the limit: nothing is reported at 2.9 seconds, and at 3.1 the SDK has
    // stopped waiting and goes on without an advertising id.
    RunFor(2.9);
    EXPECT_THAT(Reports, ElementsAre());
    RunFor(0.2);
    // Without an advertising id the second part is 32 hexadecimal digits after a dollar sign, in
    // place of the at sign and the advertising id.
    EXPECT_THAT(Udid, MatchesRegex("[0-9a-f]{16}[$][0-9a-f]{32}"));
    const std::string first = Udid;

    ThePhone->Waiting({.Id = kLateAdvertisingId});
    SettleRequests();
    // The false comes from the time limit and the true from the late answer. Udid was read again
    // in that second report, so its equality with first shows that a settled id is not rebuilt.
    EXPECT_THAT(Reports, ElementsAre(false, true));
    EXPECT_EQ(VXOpenUDID::GetADID(), kLateAdvertisingId);
    EXPECT_EQ(Udid, first);
    // Each report starts the name service.
    EXPECT_EQ(Box.Http().Journal("/batchlocate").size(), 2U);
}

TEST_F(DeviceId, AStoredAdvertisingIdFinishesAtOnce)
{
    Preferences::SetString("player_adid", kAdvertisingId);
    Init();
    // No answer is given and no time passes after Init, so the stored value alone must have
    // finished the start.
    EXPECT_THAT(Udid, testing::EndsWith("@" + std::string(kAdvertisingId)));
}

TEST_F(DeviceId, TheAndroidSideIsAskedWhenTheDeviceFails)
{
    // Stands in for the Java class that is asked for the id. Its answer is posted, not given
    // within the call, so the SDK has to cope with a listener that is called later.
    Java::RegisterClass(GoogleAdvertisingId::kJavaClass)
        .Define("loadAdvertisingId", [](const JavaObject&, const JavaObject& listener) {
            Java::Post([listener] { listener.Call("onAdvertisingIdLoad", kLateAdvertisingId); });
        });
    Init();
    // An answer that carries an error does not count, whatever its Id holds; it sends the request
    // on to the Java class.
    ThePhone->Waiting({.Id = "zeros", .Error = "limited"});
    SettleRequests();
    // The bridge answers from a thread of its own, and the SDK takes the answer in a fixed step. Each round lets the
    // bridge finish before a frame passes, so the patience of a few seconds cannot run out first.
    test::BlockUntil([this] {
        Java::Flush();
        Step();
        return !Udid.empty();
    });
    EXPECT_THAT(Udid, testing::EndsWith("@" + std::string(kLateAdvertisingId)));
}

TEST_F(DeviceId, SurvivesAReinstallationOnlyThroughWritableSharedStorage)
{
    GameFileUtilAndroid::mCanWriteStorage = true;
    const std::string first = Foundation::GetUDID();
    EXPECT_THAT(GameFileUtilAndroid::GetAllFileName(ThePhone->Storage.Root()),
                ElementsAre(ThePhone->Storage / "LUMBRIX-VX-STORAGE/org.example.q7/LUMBRIX-VX-NEWUDIDs"));
    // Deleting the preferences plays the reinstallation. The file in shared storage remains, and
    // the id is read back from it.
    Preferences::DeleteAll();
    EXPECT_EQ(Foundation::GetUDID(), first);

    // Takes back the permission set by hand above. The file still lies in the folder, but it may
    // no longer be used, so a new id is made.
    GameFileUtilAndroid::RequestExternal();
    Preferences::DeleteAll();
    EXPECT_NE(Foundation::GetUDID(), first);
}

/// How a source of the device id may come back from a file that does not check itself. Only the id of another
/// device has the id's form.
struct IdDamage
{
    const char* Name;
    std::function<std::string(const std::string& id)> Apply;
    // True where the result cannot be told from a real id by its form, so the tests expect it to
    // be accepted.
    bool IsInForm = false;
};

// Has the form of an id built without an advertising id: 16 hexadecimal digits, a dollar sign and
// 32 more.
constexpr const char* kOtherDevice = "0123456789abcdef$00112233445566778899aabbccddeeff";

const std::vector<IdDamage>& IdDamages()
{
    // The position in this list is the SourceState of a damage, and the tests go through the list
    // by its size, so a new entry is covered without further changes.
    static const std::vector<IdDamage> damages{
        {"garbage", [](const std::string&) { return std::string("\x9c\x01zq%\xff\n"); }},
        {"cut in the middle", [](const std::string& id) { return id.substr(0, id.size() / 2); }},
        {"trailing bytes", [](const std::string& id) { return id + "\nx7"; }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"another shape", [](const std::string& id) { return "{\"udid\":\"" + id + "\"}"; }},
        {"another device's id", [](const std::string&) { return std::string(kOtherDevice); }, true},
    };
    return damages;
}

/// A source in one of its states: -2 missing, -1 whole, else the damage of that index.
using SourceState = int;
// Both constants are negative so that they cannot meet an index of IdDamages, which starts at 0.
constexpr SourceState kMissing = -2;
constexpr SourceState kWhole = -1;

std::string StateName(SourceState state)
{
    return state == kMissing ? "missing" : state == kWhole ? "whole" : IdDamages().at(state).Name;
}

/// Every state of the three homes of the device id: the preferences, the shared storage and the user table's last
/// anonymous log-in. The preferences hold while they keep an id of the form, whatever the others say; without them the
/// user table, which this game alone writes, beats the shared storage that other apps may write; a damaged id of the
/// preferences alone is made again from the parts that they still keep.
TEST_F(DeviceId, EveryStateOfItsHomesGivesTheIdThatTheyStillHoldWhole)
{
    GameFileUtilAndroid::mCanWriteStorage = true;
    const std::string suffix = "-q7";
    // A user id in the table is the device id followed by this suffix, so the SDK has to take the
    // suffix off before it checks the form.
    VXOpenUDID::SetAccountSuffix([suffix] { return suffix; });
    // The first call makes the id and its parts; they are noted here because the rounds below
    // delete the preferences.
    const std::string right = Foundation::GetUDID();
    ASSERT_THAT(right, MatchesRegex("[0-9a-f]{16}[$][0-9a-f]{32}"));
    const std::string androidId = VXOpenUDID::GetAndroidID();
    const std::string guid = VXOpenUDID::GetGUID();
    const std::string sharedFile = VXOpenUDID::GetUDidPath();
    // Neither lambda may be given kMissing: as an index, -2 becomes a huge unsigned number and
    // at() throws. The callers below test for it first.
    const auto text = [&](SourceState state) { return state == kWhole ? right : IdDamages().at(state).Apply(right); };
    const auto inForm = [&](SourceState state) { return state == kWhole || IdDamages().at(state).IsInForm; };

    // With six damages there are eight states for each home, and so 8 * 8 * 8 = 512 rounds.
    std::vector<SourceState> states{kMissing, kWhole};
    for (SourceState damage = 0; damage < static_cast<int>(IdDamages().size()); ++damage) {
        states.push_back(damage);
    }
    for (const SourceState preferences : states) {
        for (const SourceState shared : states) {
            for (const SourceState table : states) {
                SCOPED_TRACE("preferences " + StateName(preferences) + ", shared storage " + StateName(shared) +
                             ", user table " + StateName(table));
                Preferences::DeleteAll();
                // The two parts are stored whole even when the id beside them is damaged, which is
                // what allows the id to be made again. In the missing state the parts are gone
                // too.
                if (preferences != kMissing) {
                    Preferences::SetString("player_android_id", androidId);
                    Preferences::SetString("player_guid", guid);
                    Preferences::SetString("k8z_udid_new", text(preferences));
                }
                File::Delete(sharedFile);
                if (shared != kMissing) {
                    // The SDK keeps the id in this file with a line feed at its end, so that alone
                    // is no damage, while the "\nx7" of the trailing bytes is.
                    File::WriteText(sharedFile, shared == kWhole ? right + "\n" : text(shared));
                }
                // The table has a second file beside it, and both must go, or the round before
                // could show through. Reset then drops the table held in memory, so Ins starts
                // from what is on disk.
                for (const std::string& path :
                     {SdkUserTable::SdkUserTablePath(), SdkUserTable::SdkUserTablePath() + ".copy"}) {
                    File::Delete(path);
                }
                SdkUserTable::Reset();
                if (table != kMissing) {
                    SdkUserTable::Ins().AddInfo({.LoginType = static_cast<int>(Login::Platform::Anonymous),
                                                 .LoginTimeStamp = 1,
                                                 .Token = "token",
                                                 .UserId = text(table) + suffix});
                }

                // Mirrors the order of precedence. With the preferences cut in the middle, the
                // table missing and another device's id in shared storage, the first two branches
                // fail and that other id is expected, although the stored parts could still give
                // the right one.
                std::string expected;
                if (preferences != kMissing && inForm(preferences)) {
                    expected = text(preferences);
                } else if (table != kMissing && inForm(table)) {
                    expected = text(table);
                } else if (shared != kMissing && inForm(shared)) {
                    expected = text(shared);
                } else if (preferences != kMissing) {
                    expected = right;
                }
                const std::string udid = Foundation::GetUDID();
                // Here the preferences are missing and neither other home holds an id of the form,
                // so a new one must be made.
                if (expected.empty()) {
                    EXPECT_THAT(udid, MatchesRegex("[0-9a-f]{16}[$][0-9a-f]{32}"));
                    EXPECT_NE(udid, right);
                } else {
                    EXPECT_EQ(udid, expected);
                }
                // What was taken is kept again in both homes of this device, so the next read agrees at once.
                EXPECT_EQ(Preferences::GetString("k8z_udid_new"), udid);
                EXPECT_EQ(GameFileUtilAndroid::ReadFile(sharedFile), udid + "\n");
                // A second call must give the same id, also when the first one had just made or
                // repaired it.
                EXPECT_EQ(Foundation::GetUDID(), udid);
            }
        }
    }
}

/// The parts of the device id that the preferences keep are taken in their form alone; one that is not is made or
/// asked for again.
TEST_F(DeviceId, ItsStoredPartsAreTakenOnlyInTheirForm)
{
    for (const IdDamage& damage : IdDamages()) {
        SCOPED_TRACE(damage.Name);
        Preferences::DeleteAll();
        // These calls fill the preferences, so that there are real values to damage.
        const std::string androidId = VXOpenUDID::GetAndroidID();
        const std::string device = VXOpenUDID::GetDeviceUniqueIdentifier();
        for (const char* key : {"player_android_id", "player_guid", "device_id", "player_adid", "google_aid"}) {
            // The added digits give a key without a value something to damage: it becomes 16
            // digits, and cutting it in the middle leaves 8. They also make a stored part too long
            // even where the damage keeps it whole.
            Preferences::SetString(key, damage.Apply(Preferences::GetString(key) + "0123456789abcdef"));
        }
        // The Android id and the device identifier come from the device and are the same when
        // asked for again. The GUID is made anew, so its form alone can be checked. An advertising
        // id out of form counts as none.
        EXPECT_EQ(VXOpenUDID::GetAndroidID(), androidId);
        EXPECT_THAT(VXOpenUDID::GetGUID(), MatchesRegex("[0-9a-f]{32}"));
        EXPECT_EQ(VXOpenUDID::GetDeviceUniqueIdentifier(), device);
        EXPECT_EQ(VXOpenUDID::GetADID(), "");
        EXPECT_EQ(VXOpenUDID::GetGAID(), "");
    }
}

TEST(RenderQualityTest, FollowsTheWeakestPartOfTheHardware)
{
    using enum RenderQuality;
    struct Case
    {
        int Processors;
        int Megahertz;
        int Memory;
        const char* Graphics;
        int GraphicsMemory;
        RenderQuality Quality;
        uint32_t Code;
    };
    // Six rows share LowQuality but differ in their code, which tells the reasons apart. A memory
    // of 1000 is enough to lower strong hardware to LowQuality, while an unknown one, given as -1,
    // is not. The last row lies just above several limits: 2201 megahertz after the 2200 of an
    // earlier row, 1001 of memory after 1000.
    const Case cases[] = {
        {3, 3000, 8000, "", 4096, LowQuality, 0x1},
        {4, 1800, 8000, "Mali-G51", 256, LowQuality, 0x2},
        {8, 2400, 1000, "", 4096, LowQuality, 0x204},
        {8, 2000, 3000, "Mali-G52 MC2", 2048, LowQuality, 0x10003},
        {8, 2200, 3000, "Mali-450 MP4", 2048, LowQuality, 0x20003},
        {8, 2400, 3000, "", 512, LowQuality, 0x100004},
        {8, 2400, -1, "", 1000, MediumQuality, 0x200104},
        {8, 2201, 1001, "", 1025, HighQuality, 0x4},
    };
    for (const Case& c : cases) {
        const DeviceProfile device{.ProcessorCount = c.Processors,
                                   .ProcessorMegahertz = c.Megahertz,
                                   .MemoryMegabytes = c.Memory,
                                   .GraphicsName = c.Graphics,
                                   .GraphicsMemoryMegabytes = c.GraphicsMemory};
        // FieldsAre compares the fields in the order of their declaration, so the quality must
        // stay before the code in the result.
        EXPECT_THAT(RateHardware(device), testing::FieldsAre(c.Quality, c.Code));
    }
}

// Uses no fixture, so no Phone is installed and the last three calls have no device to ask.
TEST(FoundationTest, FallsBackWhereTheDeviceDoesNotTell)
{
    Device::Profile().Language = SystemLanguage::Unknown;
    EXPECT_EQ(Foundation::LocaleLanguageCode(), "en");
    Device::Profile().Language = SystemLanguage::ChineseTraditional;
    // The language code has two letters and no script, so Traditional Chinese gives plain "zh".
    EXPECT_EQ(Foundation::LocaleLanguageCode(), "zh");

    Device::OverrideReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    // A carrier connection whose kind is not known gives "-1", which callers must tell apart from
    // having no network at all.
    EXPECT_EQ(Foundation::GetNetworkState(), "-1");
    Device::OverrideReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Foundation::GetNetworkState(), "NoNetwork");

    EXPECT_EQ(Foundation::GetBattery(), -1);
    EXPECT_EQ(Foundation::PushInstanceID(), "");
    EXPECT_FALSE(Foundation::IsPlayServicesAvailable());
}

} // namespace
} // namespace ZUB

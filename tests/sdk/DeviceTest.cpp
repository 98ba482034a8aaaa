#include "base/files/TemporaryFolder.h"
#include "engine/java/Java.h"
#include "engine/platform/Preferences.h"
#include "sdk/android/GoogleAdvertisingId.h"
#include "sdk/device/DeviceServices.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GameFileUtilAndroid.h"
#include "sdk/device/VXOpenUDID.h"
#include "support/base/BlockUntil.h"
#include "support/sdk/SdkTest.h"

namespace ZUB {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

/// A phone that answers when the test says so.
struct Phone : DeviceServices
{
    bool RequestAdvertisingIdentifier(const Action<const AdvertisingIdentifier&>& answer) override
    {
        Waiting.Add(answer);
        return true;
    }
    std::string ExternalStorageFolder() override { return Storage.Root(); }

    CallbackList<const AdvertisingIdentifier&> Waiting;
    TemporaryFolder Storage;
};

class DeviceId : public test::SdkTest
{
protected:
    DeviceId() { DeviceServices::Install(ThePhone); }

    void TearDown() override
    {
        DeviceServices::Install(nullptr);
        ThePhone.reset();
        SdkTest::TearDown();
    }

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
    EXPECT_FALSE(Foundation::RequestGoogleAdvertisingIDAsync([](const std::string&) {}));
    ThePhone->Waiting({.Id = "ad"});
    RunFor(4);

    EXPECT_THAT(Reports, ElementsAre(true));
    EXPECT_THAT(Udid, MatchesRegex("[0-9a-f]{16}@ad"));
    EXPECT_EQ(VXOpenUDID::GetGAID(), "ad");
    EXPECT_EQ(Foundation::GoogleAdvertisingID(), "ad");
}

TEST_F(DeviceId, ALateAdvertisingIdIsReportedAgainButLeavesTheDeviceId)
{
    Init();
    RunFor(2.9);
    EXPECT_THAT(Reports, ElementsAre());
    RunFor(0.2);
    EXPECT_THAT(Udid, MatchesRegex("[0-9a-f]{16}[$][0-9a-f]{32}"));
    const std::string first = Udid;

    ThePhone->Waiting({.Id = "late"});
    SettleRequests();
    EXPECT_THAT(Reports, ElementsAre(false, true));
    EXPECT_EQ(VXOpenUDID::GetADID(), "late");
    EXPECT_EQ(Udid, first);
    // Each report starts the name service.
    EXPECT_EQ(Box.Http().Journal("/batchlocate").size(), 2U);
}

TEST_F(DeviceId, AStoredAdvertisingIdFinishesAtOnce)
{
    Preferences::SetString("player_adid", "stored");
    Init();
    EXPECT_THAT(Udid, testing::EndsWith("@stored"));
}

TEST_F(DeviceId, TheAndroidSideIsAskedWhenTheDeviceFails)
{
    Java::RegisterClass(GoogleAdvertisingId::kJavaClass)
        .Define("loadAdvertisingId", [](const JavaObject&, const JavaObject& listener) {
            Java::Post([listener] { listener.Call("onAdvertisingIdLoad", "native"); });
        });
    Init();
    ThePhone->Waiting({.Id = "zeros", .Error = "limited"});
    SettleRequests();
    // The bridge answers from a thread of its own, and the SDK takes the answer in a fixed step. Each round lets the
    // bridge finish before a frame passes, so the patience of a few seconds cannot run out first.
    test::BlockUntil([this] {
        Java::Flush();
        Step();
        return !Udid.empty();
    });
    EXPECT_THAT(Udid, testing::EndsWith("@native"));
}

TEST_F(DeviceId, SurvivesAReinstallationOnlyThroughWritableSharedStorage)
{
    GameFileUtilAndroid::mCanWriteStorage = true;
    const std::string first = Foundation::GetUDID();
    EXPECT_THAT(GameFileUtilAndroid::GetAllFileName(ThePhone->Storage.Root()),
                ElementsAre(ThePhone->Storage / "LUMBRIX-VX-STORAGE/org.example.q7/LUMBRIX-VX-NEWUDIDs"));
    Preferences::DeleteAll();
    EXPECT_EQ(Foundation::GetUDID(), first);

    GameFileUtilAndroid::RequestExternal();
    Preferences::DeleteAll();
    EXPECT_NE(Foundation::GetUDID(), first);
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
        EXPECT_THAT(RateHardware(device), testing::FieldsAre(c.Quality, c.Code));
    }
}

TEST(FoundationTest, FallsBackWhereTheDeviceDoesNotTell)
{
    Device::Profile().Language = SystemLanguage::Unknown;
    EXPECT_EQ(Foundation::LocaleLanguageCode(), "en");
    Device::Profile().Language = SystemLanguage::ChineseTraditional;
    EXPECT_EQ(Foundation::LocaleLanguageCode(), "zh");

    Device::OverrideReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Foundation::GetNetworkState(), "-1");
    Device::OverrideReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Foundation::GetNetworkState(), "NoNetwork");

    EXPECT_EQ(Foundation::GetBattery(), -1);
    EXPECT_EQ(Foundation::PushInstanceID(), "");
    EXPECT_FALSE(Foundation::IsPlayServicesAvailable());
}

} // namespace
} // namespace ZUB

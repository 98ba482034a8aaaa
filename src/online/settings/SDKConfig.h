#pragma once

#include "online/Fwd.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace QEL {

/// The fixed settings of the outside services, read from the settings file's "Services" at each access.
/// Main thread, and the record stream's workers for `KinesisConfig`.
struct SDKConfig
{
    static constexpr bool UseKinesisAnalytics = true;

    static std::string GoogleApiOAuth2ClientID();
    static std::string AndroidBundleID();
    static std::string ClientLogBucket();

    struct AdjustConfig
    {
        static std::string AppToken();
        /// The app secret: its id, then four numbers.
        static std::vector<std::string> ExtraArgs();
        static std::string PushDeviceToken();

        /// "???" stands for an event that the service does not count.
        struct TraceEvent
        {
            static constexpr const char* DNU = "???";
            static std::string Login();
            static std::string Purchase();
            static constexpr const char* RetainPrediction = "???";
        };
    };

    struct AIHelperConfig
    {
        static std::string Appkey();
        static std::string DoMain();
        static std::string AppIDAndroid();
        /// The first is the tag above all bounds; the others are upper bounds of the pay total, in order.
        static const std::array<std::pair<int, std::string>, 7>& payTagArray();
    };

    struct KinesisConfig
    {
        /// The table of one kind of record, and the names under which its records travel.
        struct EventInfo
        {
            explicit EventInfo(std::string tableName)
                : TableName(std::move(tableName)), ParameterName("bi_client_pb"), EventName("pb_" + TableName)
            {}

            std::string TableName;
            std::string ParameterName;
            std::string EventName;
        };

        static std::string KinesisCachedDataDir();
        static constexpr int GameCD = 1088;
        static std::string PoolId();
        static std::string Region();
        static std::string Endpoint();

        static const EventInfo Event_UserFte;
        static const EventInfo Event_UserClick;
        static const EventInfo Event_UserEvent;
        static const EventInfo Event_UserSetting;
        static const EventInfo Event_Application_Log;
        static const EventInfo Event_Fps;
        static const EventInfo Event_FpsDetail;
        static const EventInfo Event_InGameMail;
        static const EventInfo Event_ClientNetworkInfo;
        static const EventInfo Event_ClientHttpRequest;
        static const EventInfo Event_ClientTCPConnect;
        static const EventInfo Event_ClientTCPDisconnect;
        static const EventInfo Event_ClientHeartbeatLatency;
    };

    struct FirebaseConfig
    {
        struct EventName
        {
            static constexpr const char* ReainPrediction = "predicted_retained_uers";
        };
    };
};

} // namespace QEL

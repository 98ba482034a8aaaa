#include "sdk/eventlog/UploadLogUtil.h"

#include "base/crypto/SecureRandom.h"
#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "sdk/device/Foundation.h"
#include "sdk/eventlog/PendingRecords.h"
#include "sdk/gateway/SDKGateway.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"

#include <algorithm>

namespace ZUB {
namespace {

constexpr ptrdiff_t kBatchSize = 5;

void AddCommonValues(TextMap& record)
{
    const V3SDKManager& hub = V3SDKManager::Instance();
    record["client_id"] = SDKCore::ClientId();
    // Records of the log: a prefix tells devices apart, the whole id would log the device in.
    record["device_id"] = MaskedId(Device::UniqueId());
    record["account_id"] = hub.AccountId();
    record["character_id"] = hub.CharacterInfo.CharacterId;
    record["bundle_id"] = Foundation::BundleIdentifier();
    record["sdk_version"] = V3SDKManager::Version;
    record["device_info"] = GlobalUtil::sDeviceInfo;
}

void SendBatch(const std::vector<TextMap>& batch)
{
    SDKGateway::UploadBatchLog(batch, [batch](bool success, const std::string& message, const std::string& content) {
        SdkLog("UploadBatchLog success:{0}, message:{1}, content:{2}", success, message, content);
        if (success) {
            PendingRecords::DeleteLogInfoAsync(batch);
        }
    });
}

} // namespace

UploadLogUtil& UploadLogUtil::Instance()
{
    return Immortal<UploadLogUtil>();
}

const std::string& UploadLogUtil::TraceId()
{
    static const std::string id = NewGuidDigits();
    return id;
}

void UploadLogUtil::SetLogConfig(bool isUploadBatch)
{
    SdkLog("GetLogConfig, isUploadBatch:{0}", isUploadBatch);
    SDKGateway::GetLogConfig(
        [this, isUploadBatch](bool success, const std::string& message, const std::string& content) {
            SdkLog("GetLogConfig success:{0}, message:{1}, content:{2}", success, message, content);
            if (success) {
                ApplyConfig(content, isUploadBatch);
            }
        });
}

void UploadLogUtil::ApplyConfig(const std::string& content, bool isUploadBatch)
{
    const Json answer = CommonUtil::String2dict(content);
    const Json* info = answer.Find("info");
    if (!info) {
        return;
    }
    m_IsLogEnabled = info->Get("enable_log").BoolOr(m_IsLogEnabled);
    m_IsBatchLogEnabled = info->Get("enable_batchlog").BoolOr(m_IsBatchLogEnabled);
    SdkLog("GetLogConfig _isEnableLog:{0}, _isEnableBatchLog:{1}", m_IsLogEnabled, m_IsBatchLogEnabled);
    if (isUploadBatch) {
        UploadBatchLog();
    }
}

void UploadLogUtil::Reset()
{
    PendingRecords::Flush();
    *this = {};
}

void UploadLogUtil::UploadCallback(const std::string& action, const std::string& code, const std::string& msg,
                                   const std::string& platform, const std::optional<std::string>& extensionParam) const
{
    if (!m_IsLogEnabled) {
        SdkLog("UploadCallback return, do nothing, _isEnableLog:{0}", m_IsLogEnabled);
        return;
    }
    SdkLog("UploadCallback action:{0}, code:{1}, msg:{2}, platform:{3}", action, code, msg, platform);
    TextMap common;
    AddCommonValues(common);
    if (extensionParam) {
        common["extension_param"] = WithSecretsHidden(*extensionParam);
    }
    const auto onAnswer = [](bool success, const std::string& message, const std::string& content) {
        SdkLog("UploadCallback success:{0}, message:{1}, content:{2}", success, message, content);
    };
    SDKGateway::UploadLogInfo(action, code, WithSecretsHidden(msg), platform, Json::ObjectOf(common).Dump(), onAnswer);
}

void UploadLogUtil::SaveBatchLog(const std::string& action, const std::string& msg, const std::string& platform) const
{
    if (!m_IsBatchLogEnabled) {
        SdkLog("SaveBatchLog return, do nothing, _isEnableBatchLog:{0}", m_IsBatchLogEnabled);
        return;
    }
    TextMap record{
        {"trace_id", TraceId()},
        {"action", action},
        {"platform", platform},
        {"timestamp", ToString(CommonUtil::CurrentTimeMillis())},
    };
    AddCommonValues(record);
    record["message"] = msg;
    for (auto& [key, value] : record) {
        value = WithSecretsHidden(value);
    }
    PendingRecords::SaveLogInfoAsync(std::move(record));
}

void UploadLogUtil::UploadBatchLog() const
{
    if (!m_IsBatchLogEnabled) {
        SdkLog("UploadBatchLog return, do nothing");
        return;
    }
    SdkLog("start UploadBatchLog");
    const std::vector<TextMap> records = PendingRecords::Read();
    for (auto first = records.begin(); first != records.end();) {
        const auto last = first + std::min(kBatchSize, records.end() - first);
        SendBatch({first, last});
        first = last;
    }
}

} // namespace ZUB

#pragma once

#include "base/containers/OrderedMap.h"
#include "core/pool/CachePool.h"
#include "online/Fwd.h"
#include "protocol/Fwd.h"
#include "protocol/wire/CodedOutputStream.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace QEL {

class IPrefs;

/// Puts analytics records into the record stream, at most three at once. What waits for a free send stays in
/// memory; what fails is written to the cache folder and tried again once a second, through three generations;
/// files left by earlier runs are taken up again at the start. At most 500 records wait: beyond that the cache files
/// give way in the folder's order, then those in memory, and what waits in memory as the process ends is lost. That
/// is meant: analytics are the maker's, and nothing of the game waits for them.
///
/// Records come from any thread; the per-second drain and the answers run on the main thread.
class DefaultKinesisProcessor : public std::enable_shared_from_this<DefaultKinesisProcessor>
{
public:
    static constexpr int m_CachedGeneration = 3;
    static constexpr int m_MaxCachedDataNum = 500;
    static constexpr int m_MaxRunningRequestNum = 3;
    static constexpr std::string_view m_CachedRecordNameStart = "KinesisRecord_";
    static constexpr std::string_view RecordIdFile = "kinesis_record_id";
    static constexpr std::string_view RecordIdKey = "KinesisRecordId";
    /// The writers keep their buffers between records, so that encoding one allocates nothing.
    static constexpr std::string_view KinesisEncoderKey = "KinesisMsgEncoder";

    /// Reads the cache folder.
    DefaultKinesisProcessor();

    /// `name` is the event name, `parameterName` the stream's.
    void TraceEvent(const std::string& name, const std::string& parameterName, Ptr<cspb::IMessage> msg);
    void UpdatePerSec();

    /// "0007-pb_user_click" for record 7 of that event.
    static std::string PartitionKey(int64_t recordId, std::string_view name);
    static std::string CacheFileName(int64_t recordId, const std::string& partitionKey, const std::string& stream,
                                     const cspb::IMessage& msg);

    // For tests and diagnostics.
    int CachedDataNum() const;
    int RunningRequestNum() const;
    size_t InMemoryCount() const;
    std::array<size_t, m_CachedGeneration> GenerationSizes() const;

private:
    /// A pooled writer.
    struct Encoder : Object
    {
        cspb::CodedOutputStream Output;
    };

    void PutRecord(const std::string& partitionKey, const std::string& stream, Ptr<cspb::IMessage> msg, int cachedTimes,
                   int64_t recordID);
    void OnPutEnd(bool stored, const std::string& partitionKey, const std::string& stream,
                  const Ptr<cspb::IMessage>& msg, int cachedTimes, int64_t recordID, const std::string& fileName);
    void UpdateEndCachedRecord(bool success, const std::string& fileName);
    void AddToCachedDataInMemory(const std::string& partitionKey, const std::string& stream, Ptr<cspb::IMessage> msg,
                                 int64_t recordId);
    void AddToCachedData(const std::string& partitionKey, const std::string& stream, const Ptr<cspb::IMessage>& msg,
                         int cachedTimes, int64_t id);
    void PutCachedRecord(const std::string& key, Ptr<cspb::IMessage> msg);
    void PutCachedRecord(const std::string& fileName, int cachedTimes);
    /// The file's name; a file that is there already stays as it is.
    std::string SaveCachedRecord(const std::string& partitionKey, const std::string& stream, const cspb::IMessage& msg,
                                 int64_t id);
    void DeleteCachedRecord(const std::string& fileName);
    Ptr<cspb::IMessage> LoadCachedRecord(const std::string& fileName, const std::string& msgType);
    void RemoveOldestCachedRecord();
    void RemoveCachedDataInfoFromList(const std::string& fileName);
    void InitCachedRecord();
    std::string PathOf(const std::string& fileName) const;
    /// Encodes the record with a pooled writer and hands the bytes to `use` before the writer goes back.
    void WithEncoded(const cspb::IMessage& msg, const std::function<void(ByteSpan)>& use);

    mutable std::recursive_mutex m_Mutex;
    std::string m_Folder;
    IPrefs& m_Prefs;
    Ptr<CachePool<Ptr<Encoder>>> m_KinesisEncoderPool;
    int64_t m_KinesisRecordId = 0;
    int m_CurCachedDataNum = 0;
    int m_CurRunningRequestNum = 0;
    OrderedMap<std::string, Ptr<cspb::IMessage>> m_KinesisDataCachedInMemory;
    std::array<std::deque<std::string>, m_CachedGeneration> m_KinesisDataCache;
};

} // namespace QEL

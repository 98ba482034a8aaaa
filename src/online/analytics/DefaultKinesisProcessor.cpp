/*
 * Sends analytics records to their streams, one request per record, and keeps those that cannot go
 * yet. TraceEvent numbers a record and puts it at once while a request slot is free, else holds it
 * in memory. A put that fails is written to a file and listed by generation, the number of retries
 * behind it, and UpdatePerSec feeds waiting records back. The file name carries the id, partition
 * key, stream and message type, so a later start can rebuild and resend the record. One mutex
 * guards the counters and caches, which the answers to requests change too.
 */
#include "online/analytics/DefaultKinesisProcessor.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "core/log/D.h"
#include "core/prefs/FilePrefs.h"
#include "online/analytics/KinesisAnalytics.h"
#include "online/analytics/RecordStreamClient.h"
#include "online/settings/SDKConfig.h"
#include "protocol/IMessage.h"
#include "protocol/registry/PType.h"
#include "protocol/text/MessageDump.h"

#include <algorithm>
#include <exception>

namespace QEL {
namespace {

// Must match the ending that CacheFileName writes: InitCachedRecord deletes files that end
// otherwise, and a mismatch would cost all the kept records.
constexpr std::string_view kRecordEnd = ".bin";
constexpr int kPoolCategories = 5;
constexpr int kPooledPerCategory = 10;

void Debug(std::string_view text)
{
    if (KinesisAnalyticsLogger* logger = KinesisAnalyticsLogger::I()) {
        logger->Log(text);
    }
}

} // namespace

DefaultKinesisProcessor::DefaultKinesisProcessor()
    : m_Folder(SDKConfig::KinesisConfig::KinesisCachedDataDir()),
      m_Prefs(FilePrefs::I(RecordIdFile)),
      m_KinesisEncoderPool(New<CachePool<Ptr<Encoder>>>(kPoolCategories, kPooledPerCategory,
                                                        [](const std::string&) { return New<Encoder>(); }))
{
    InitCachedRecord();
}

// Lends a pooled encoder for one message. The bytes given to `use` are valid only while it runs,
// because the encoder then goes back to the pool and is overwritten by its next user.
void DefaultKinesisProcessor::WithEncoded(const cspb::IMessage& msg, const std::function<void(ByteSpan)>& use)
{
    Ptr<Encoder> encoder = m_KinesisEncoderPool->SafeGet(std::string(KinesisEncoderKey));
    encoder->Output.Clear();
    try {
        msg.Encode(encoder->Output);
        use(encoder->Output.Written());
    } catch (...) {
        // Given back on failure as well, so that an encoding or file error does not drain the
        // pool.
        m_KinesisEncoderPool->SafeRelease(std::string(KinesisEncoderKey), std::move(encoder));
        throw;
    }
    m_KinesisEncoderPool->SafeRelease(std::string(KinesisEncoderKey), std::move(encoder));
}

// The last four digits of the id, padded, before the name: record 10007 named "login" gives
// "0007-login".
std::string DefaultKinesisProcessor::PartitionKey(int64_t recordId, std::string_view name)
{
    return Format("{0:D4}-{1}", recordId % 10000, name);
}

// Record 10007 named "login" for stream "s" with type "T" gives the prefix and then
// "10007;0007-login;s;T.bin". PutCachedRecord splits this at ';' and wants exactly four parts, so
// neither the event name, the stream nor the type name may contain one.
std::string DefaultKinesisProcessor::CacheFileName(int64_t recordId, const std::string& partitionKey,
                                                   const std::string& stream, const cspb::IMessage& msg)
{
    return Format("{0}{1};{2};{3};{4}.bin", m_CachedRecordNameStart, recordId, partitionKey, stream, msg.Type().Name);
}

std::string DefaultKinesisProcessor::PathOf(const std::string& fileName) const
{
    return Path::Combine(m_Folder, fileName);
}

// Rebuilds the state from the folder. Files left by an earlier run start again in generation 0,
// whatever retries they had behind them; files with another name pattern are deleted.
void DefaultKinesisProcessor::InitCachedRecord()
{
    const KinesisAnalytics::OwnWork own;
    const std::scoped_lock lock(m_Mutex);
    for (std::deque<std::string>& generation : m_KinesisDataCache) {
        generation.clear();
    }
    // Continues the numbering of earlier runs, since ids are part of the names of files that may
    // still lie in the folder.
    m_KinesisRecordId = m_Prefs.Get<int64_t>(RecordIdKey, 0);
    Directory::Create(m_Folder);
    Debug("[DefaultKinesisProcessor] Kinesis CachedDataDir : " + m_Folder);

    for (const std::string& path : Directory::GetFiles(m_Folder)) {
        const std::string name = Path::GetFileName(path);
        if (name.starts_with(m_CachedRecordNameStart) && name.ends_with(kRecordEnd)) {
            m_KinesisDataCache[0].push_back(name);
        } else {
            File::Delete(path);
        }
    }
    std::deque<std::string>& first = m_KinesisDataCache[0];
    // The limit holds from the start: files over it are deleted from the front of the list.
    while (first.size() > static_cast<size_t>(m_MaxCachedDataNum)) {
        DeleteCachedRecord(first.front());
        first.pop_front();
    }
    m_CurCachedDataNum = static_cast<int>(first.size());
    m_CurRunningRequestNum = 0;
    m_KinesisDataCachedInMemory.clear();
}

// `parameterName` is the stream that the record goes to.
void DefaultKinesisProcessor::TraceEvent(const std::string& name, const std::string& parameterName,
                                         Ptr<cspb::IMessage> msg)
{
    const KinesisAnalytics::OwnWork own;
    const std::scoped_lock lock(m_Mutex);
    // Raised before use, so with the default of 0 the first id is 1. PutCachedRecord relies on
    // this when it takes 0 for a broken key.
    ++m_KinesisRecordId;
    m_Prefs.Set(RecordIdKey, Json(m_KinesisRecordId));
    const std::string partitionKey = PartitionKey(m_KinesisRecordId, name);
    if (m_CurRunningRequestNum < m_MaxRunningRequestNum) {
        PutRecord(partitionKey, parameterName, std::move(msg), 0, m_KinesisRecordId);
        return;
    }
    AddToCachedDataInMemory(partitionKey, parameterName, std::move(msg), m_KinesisRecordId);
}

// Makes room first, then stores, so the limit is not passed. The full id goes into the key because
// the partition key holds only its last four digits: "0007-login;s;10007".
void DefaultKinesisProcessor::AddToCachedDataInMemory(const std::string& partitionKey, const std::string& stream,
                                                      Ptr<cspb::IMessage> msg, int64_t recordId)
{
    RemoveOldestCachedRecord();
    m_KinesisDataCachedInMemory[Format("{0};{1};{2}", partitionKey, stream, recordId)] = std::move(msg);
    ++m_CurCachedDataNum;
}

// Starts one request; the callers hold the mutex. `cachedTimes` is 0 for a record not yet tried
// and grows by one with each retry from a file. Without a client it returns before a slot is
// counted.
void DefaultKinesisProcessor::PutRecord(const std::string& partitionKey, const std::string& stream,
                                        Ptr<cspb::IMessage> msg, int cachedTimes, int64_t recordID)
{
    const std::shared_ptr<RecordStreamClient> client = KinesisAnalytics::KinesisClient();
    if (!client) {
        Debug("[DefaultKinesisProcessor] TraceEventKinesis name: " + partitionKey + " Kinesis not init?");
        return;
    }
    // Worked out even when no file exists yet: a success deletes this name, and a failure writes a
    // file under the same one.
    const std::string fileName = CacheFileName(recordID, partitionKey, stream, *msg);
    ++m_CurRunningRequestNum;
    Debug(Format("[DefaultKinesisProcessor] TraceEventKinesis name: {0}, Kinesis CurRunningRequest:{1}  "
                 "MaxRunningRequest:{2}",
                 partitionKey, m_CurRunningRequestNum, m_MaxRunningRequestNum));
    WithEncoded(*msg, [&](ByteSpan data) {
        // The callback holds the message itself, so that a failed put can still be encoded into a
        // file, but only a weak pointer to the processor, which may be gone when the answer comes.
        client->PutRecord(stream, partitionKey, data,
                          [self = weak_from_this(), partitionKey, stream, msg, cachedTimes, recordID,
                           fileName](const RecordPutResult& result) {
                              const KinesisAnalytics::OwnWork own;
                              const std::shared_ptr<DefaultKinesisProcessor> processor = self.lock();
                              if (!processor) {
                                  return;
                              }
                              if (result.Answered) {
                                  Debug(Format("[DefaultKinesisProcessor] Successfully put record with sequence: {0}, "
                                               "Code: {1}",
                                               result.SequenceNumber, result.StatusCode));
                              } else {
                                  D::Error("[DefaultKinesisProcessor] TraceEventKinesis name: {0} Exception: {1}",
                                           partitionKey, result.Error);
                              }
                              // Caught here, while this is still the stream's own work.
                              base::Guarded([&] {
                                  // IsStored() alone decides what becomes of the record; the
                                  // branch above only chooses the log line.
                                  processor->OnPutEnd(result.IsStored(), partitionKey, stream, msg, cachedTimes,
                                                      recordID, fileName);
                              });
                          });
    });
}

void DefaultKinesisProcessor::OnPutEnd(bool stored, const std::string& partitionKey, const std::string& stream,
                                       const Ptr<cspb::IMessage>& msg, int cachedTimes, int64_t recordID,
                                       const std::string& fileName)
{
    const std::scoped_lock lock(m_Mutex);
    // First, so that a record that cannot be kept does not hold its place among the requests under way for good.
    UpdateEndCachedRecord(stored, fileName);
    if (!stored) {
        AddToCachedData(partitionKey, stream, msg, cachedTimes, recordID);
    }
}

// The file of a retried record stays on disk while its request runs and goes only now, so a
// process that ends in between can send it again at the next start.
void DefaultKinesisProcessor::UpdateEndCachedRecord(bool success, const std::string& fileName)
{
    --m_CurRunningRequestNum;
    if (success) {
        DeleteCachedRecord(fileName);
    }
}

std::string DefaultKinesisProcessor::SaveCachedRecord(const std::string& partitionKey, const std::string& stream,
                                                      const cspb::IMessage& msg, int64_t id)
{
    const std::string fileName = CacheFileName(id, partitionKey, stream, msg);
    // A retried record still has its file under the same name, so a failed retry writes nothing
    // new.
    if (!File::Exists(PathOf(fileName))) {
        WithEncoded(msg, [&](ByteSpan bytes) { File::WriteBytes(PathOf(fileName), bytes); });
    }
    return fileName;
}

void DefaultKinesisProcessor::DeleteCachedRecord(const std::string& fileName)
{
    File::Delete(PathOf(fileName));
}

// Files the record under the generation equal to its retries. With N generations a record is sent
// at most N + 1 times in one run: once fresh, then once from each list.
void DefaultKinesisProcessor::AddToCachedData(const std::string& partitionKey, const std::string& stream,
                                              const Ptr<cspb::IMessage>& msg, int cachedTimes, int64_t id)
{
    if (cachedTimes >= m_CachedGeneration) {
        Debug(Format("[DefaultKinesisProcessor] Kinesis cached record over max retry times. name:{0} value:{1}",
                     partitionKey, cspb::ToJson(*msg).Dump()));
        return;
    }
    RemoveOldestCachedRecord();
    std::string fileName;
    try {
        // Saved before the list and the count change, so a disk error leaves both as they were.
        fileName = SaveCachedRecord(partitionKey, stream, *msg, id);
    } catch (const IoError& error) {
        D::I().Warning("[DefaultKinesisProcessor] a record that the stream did not take cannot be kept, and is "
                       "dropped: {0}",
                       error.what());
        return;
    }
    m_KinesisDataCache.at(static_cast<size_t>(cachedTimes)).push_back(fileName);
    ++m_CurCachedDataNum;
}

// Each second tries at most one record from memory and one from each generation. The slot limit is
// read anew each time because every put takes a slot.
void DefaultKinesisProcessor::UpdatePerSec()
{
    const KinesisAnalytics::OwnWork own;
    const std::scoped_lock lock(m_Mutex);
    if (!m_KinesisDataCachedInMemory.empty() && m_CurRunningRequestNum < m_MaxRunningRequestNum) {
        auto first = m_KinesisDataCachedInMemory.begin();
        // Both are copied before the erase, which ends the map entry they come from.
        const std::string key = first->first;
        Ptr<cspb::IMessage> msg = first->second;
        m_KinesisDataCachedInMemory.erase(key);
        --m_CurCachedDataNum;
        PutCachedRecord(key, std::move(msg));
    }
    for (int generation = 0; generation < m_CachedGeneration; ++generation) {
        std::deque<std::string>& list = m_KinesisDataCache.at(static_cast<size_t>(generation));
        if (!list.empty() && m_CurRunningRequestNum < m_MaxRunningRequestNum) {
            const std::string fileName = list.front();
            list.pop_front();
            // A record being sent no longer counts as cached. If the put fails, AddToCachedData
            // counts it again.
            --m_CurCachedDataNum;
            // A file from list 0 goes out with 1 retry and, if it fails again, lands in list 1.
            PutCachedRecord(fileName, generation + 1);
        }
    }
}

// Resends a record from memory. It has not been sent before, so its retries start at 0.
void DefaultKinesisProcessor::PutCachedRecord(const std::string& key, Ptr<cspb::IMessage> msg)
{
    const std::vector<std::string> parts = Split(key, ';');
    if (parts.size() != 3) {
        D::Error("[DefaultKinesisProcessor] Kinesis cached data in memory wrong, cannot get correct origin data, "
                 "Delete this record {0}",
                 key);
        return;
    }
    const std::optional<int64_t> id = TryParse<int64_t>(parts[2]);
    if (!id || *id == 0) {
        D::Error("[DefaultKinesisProcessor] Kinesis cached data in memory wrong, cannot get correct origin id, "
                 "Delete this record {0}",
                 key);
        return;
    }
    PutRecord(parts[0], parts[1], std::move(msg), 0, *id);
}

// Resends a record from its file. The parts are the id, the partition key, the stream and the
// message type, in that order.
void DefaultKinesisProcessor::PutCachedRecord(const std::string& fileName, int cachedTimes)
{
    std::string bare = Replace(fileName, m_CachedRecordNameStart, "");
    bare = Replace(bare, kRecordEnd, "");
    const std::vector<std::string> parts = Split(bare, ';');
    if (parts.size() != 4) {
        D::Error("[DefaultKinesisProcessor] Kinesis cached data wrong, cannot get correct origin data, Delete this "
                 "file {0}",
                 fileName);
        DeleteCachedRecord(fileName);
        return;
    }
    Ptr<cspb::IMessage> msg = LoadCachedRecord(fileName, parts[3]);
    if (!msg) {
        return;
    }
    PutRecord(parts[1], parts[2], std::move(msg), cachedTimes, TryParse<int64_t>(parts[0]).value_or(0));
}

// Builds an empty message from the type name and decodes the file into it. A file that cannot be
// read gives null and is left alone; one that cannot be decoded, or whose type cannot be created,
// is deleted, as another try would fail the same way.
Ptr<cspb::IMessage> DefaultKinesisProcessor::LoadCachedRecord(const std::string& fileName, const std::string& msgType)
{
    const std::string path = PathOf(fileName);
    const std::optional<Bytes> bytes = File::TryReadBytes(path);
    if (!bytes) {
        return nullptr;
    }
    try {
        Ptr<cspb::IMessage> msg = cspb::PType::InstantiateMsg(cspb::PType::MsgName2ID(msgType));
        msg->Decode(*bytes);
        return msg;
    } catch (const std::exception& error) {
        File::Delete(path);
        D::Error("[DefaultKinesisProcessor] load cached data failed : {0} , deleted. e = {1}", path, error.what());
        return nullptr;
    }
}

// The one place where records are given up to keep the bound: analytics wait for a stream that may stay away for
// days, and a device must not fill its memory or its disk with them. No player's game and no reply depend on them.
void DefaultKinesisProcessor::RemoveOldestCachedRecord()
{
    if (m_CurCachedDataNum < m_MaxCachedDataNum) {
        return;
    }
    // One more than the overhang, to leave room for the record about to be added: with a limit of
    // 100 and 100 cached, one has to go.
    int excess = m_CurCachedDataNum - m_MaxCachedDataNum + 1;
    for (const std::string& path : Directory::GetFiles(m_Folder)) {
        if (excess <= 0) {
            break;
        }
        File::Delete(path);
        RemoveCachedDataInfoFromList(Path::GetFileName(path));
        --excess;
    }
    // Files are given up first. Only if the whole folder was not enough do records in memory
    // follow.
    if (excess <= 0) {
        return;
    }
    if (m_KinesisDataCachedInMemory.size() > static_cast<size_t>(excess)) {
        for (int i = 0; i < excess; ++i) {
            m_KinesisDataCachedInMemory.erase(m_KinesisDataCachedInMemory.begin()->first);
        }
        m_CurCachedDataNum = std::max(0, m_CurCachedDataNum - excess);
    } else {
        m_KinesisDataCachedInMemory.clear();
        m_CurCachedDataNum = 0;
    }
}

// A name on no list leaves the count alone: UpdatePerSec already took the file off when it popped
// it for sending.
void DefaultKinesisProcessor::RemoveCachedDataInfoFromList(const std::string& fileName)
{
    for (std::deque<std::string>& list : m_KinesisDataCache) {
        const auto found = std::find(list.begin(), list.end(), fileName);
        if (found != list.end()) {
            list.erase(found);
            --m_CurCachedDataNum;
            return;
        }
    }
}

// Records waiting in memory and on the generation lists together, without those being sent.
int DefaultKinesisProcessor::CachedDataNum() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_CurCachedDataNum;
}

int DefaultKinesisProcessor::RunningRequestNum() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_CurRunningRequestNum;
}

size_t DefaultKinesisProcessor::InMemoryCount() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_KinesisDataCachedInMemory.size();
}

// Covers the files only; records in memory belong to no generation.
std::array<size_t, DefaultKinesisProcessor::m_CachedGeneration> DefaultKinesisProcessor::GenerationSizes() const
{
    const std::scoped_lock lock(m_Mutex);
    std::array<size_t, m_CachedGeneration> sizes{};
    for (size_t i = 0; i < sizes.size(); ++i) {
        sizes[i] = m_KinesisDataCache[i].size();
    }
    return sizes;
}

} // namespace QEL

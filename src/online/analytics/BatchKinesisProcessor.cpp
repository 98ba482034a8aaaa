/*
 * Gathers encoded records in one of two buffers and sends that buffer as one request when it is
 * full or enough time has passed. Send turns the index to the other buffer, so new records never
 * touch the batch under way. m_IsBusy keeps a second batch from starting until OnSent has emptied
 * the first. Failed batches are logged and dropped.
 */
#include "online/analytics/BatchKinesisProcessor.h"

#include "base/text/Format.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "engine/loop/Time.h"
#include "online/analytics/KinesisAnalytics.h"
#include "online/analytics/RecordStreamClient.h"
#include "protocol/IMessage.h"

namespace QEL {
namespace {

void Debug(std::string_view text)
{
    if (KinesisAnalyticsLogger* logger = KinesisAnalyticsLogger::I()) {
        logger->Log(text);
    }
}

} // namespace

BatchKinesisProcessor::BatchKinesisProcessor(std::string streamName, int maxCacheCount, float maxCacheTime)
    : m_StreamName(std::move(streamName)), m_MaxCacheCount(maxCacheCount), m_MaxCacheTime(maxCacheTime)
{
    for (Buffer& buffer : m_Buffers) {
        // A negative count cast to size_t would be a huge number, and reserve would throw.
        buffer.reserve(static_cast<size_t>(std::max(0, maxCacheCount)));
    }
    m_LastSendTime = engine::Time::ScaledTime();
    FrameUpdateRegistry::I().RegisterPerSecondUpdate(this, [this](float /*unused*/) { UpdatePerSec(); });
}

BatchKinesisProcessor::~BatchKinesisProcessor()
{
    // The registered callback holds a bare `this`, so it must not outlive the object.
    FrameUpdateRegistry::I().UnregisterPerSecondUpdate(this);
}

void BatchKinesisProcessor::TraceEvent(const std::string& name, const cspb::IMessage& msg)
{
    Debug(Format("[BatchKinesisProcessor] TraceEventKinesis {0} count:{1}/{2} time:{3}->{4}", name,
                 static_cast<int>(Current().size()), m_MaxCacheCount, engine::Time::ScaledTime(), m_LastSendTime));
    m_Writer.Clear();
    msg.Encode(m_Writer);
    Entry entry{.PartitionKey = name};
    // Copied out of m_Writer, which the next event clears and reuses.
    entry.Data.Write(m_Writer.Written());
    Current().push_back(std::move(entry));
    CheckSend();
}

void BatchKinesisProcessor::UpdatePerSec()
{
    CheckSend();
}

size_t BatchKinesisProcessor::WaitingCount() const
{
    return m_Buffers.at(m_Index & 1).size();
}

// With 10 records and 5 seconds as limits, 3 records last sent at 100 still wait at 105 and leave
// at the first check after it. An empty buffer does not move m_LastSendTime, so the first record
// after a long quiet spell goes out at once.
void BatchKinesisProcessor::CheckSend()
{
    if (m_IsBusy || Current().empty()) {
        return;
    }
    const bool full = Current().size() >= static_cast<size_t>(m_MaxCacheCount);
    const bool due = engine::Time::ScaledTime() - m_LastSendTime > m_MaxCacheTime;
    if (full || due) {
        Send();
    }
}

void BatchKinesisProcessor::Send()
{
    Debug(Format("[BatchKinesisProcessor] will send cache: {0}", static_cast<int>(Current().size())));
    // Taken before the index moves, since Current() names the other buffer afterwards. Only the
    // lowest bit of the index counts, so its wrap-around does no harm.
    Buffer& sending = Current();
    ++m_Index;
    m_IsBusy = true;

    const std::shared_ptr<RecordStreamClient> client = KinesisAnalytics::KinesisClient();
    if (!client) {
        // Goes through OnSent so that the busy flag falls again; the records of this batch are
        // lost.
        OnSent(sending, RecordBatchResult{.FailedRecordCount = static_cast<int>(sending.size()),
                                          .Error = "the record stream has not started"});
        return;
    }
    std::vector<RecordEntry> entries;
    entries.reserve(sending.size());
    for (const Entry& entry : sending) {
        entries.push_back({.PartitionKey = entry.PartitionKey, .Data = entry.Data.Data()});
    }
    // The reference stays valid because the buffers are members of a fixed array, and the batch is
    // left alone until OnSent clears it.
    client->PutRecords(m_StreamName, entries,
                       {this, [this, &sending](const RecordBatchResult& result) { OnSent(sending, result); }});
}

void BatchKinesisProcessor::OnSent(Buffer& sending, const RecordBatchResult& result)
{
    if (result.Answered && result.StatusCode == 200) {
        Debug(Format("[BatchKinesisProcessor] send cache complete, FailedRecordCount:{0}", result.FailedRecordCount));
        if (result.FailedRecordCount > 0 && KinesisAnalyticsLogger::I()) {
            for (const RecordBatchResult::Entry& entry : result.Records) {
                if (!entry.ErrorCode.empty()) {
                    Debug("[BatchKinesisProcessor] send failed: " + entry.ErrorMessage);
                }
            }
        }
    } else {
        const std::string error =
            result.Error.empty() ? Format("the stream answered {0}", result.StatusCode) : result.Error;
        Debug(Format("[BatchKinesisProcessor] [Exception] send cache exception: {0}", error));
    }
    // The streams go back to the shared pool as the entries end.
    sending.clear();
    // The wait is counted from the answer, not from the moment of sending.
    m_LastSendTime = engine::Time::ScaledTime();
    // A buffer that filled up meanwhile is not sent from here but at the next event or the next
    // check of the second.
    m_IsBusy = false;
}

} // namespace QEL

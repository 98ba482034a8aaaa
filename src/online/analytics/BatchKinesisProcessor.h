#pragma once

#include "net/codec/PooledMemoryStream.h"
#include "online/Fwd.h"
#include "protocol/Fwd.h"
#include "protocol/wire/CodedOutputStream.h"

#include <array>
#include <string>
#include <vector>

namespace QEL {

struct RecordBatchResult;

/// Puts analytics records into one stream in batches: a batch leaves when it holds `maxCacheCount` records or when
/// its oldest wait is over `maxCacheTime` seconds since the last batch left, one batch at a time. Records come into
/// a second buffer while a batch is under way. Entries that the stream refuses are not sent again, and nothing is
/// cached on disk: this is the lighter alternative to the default processor, which the game does not start.
///
/// Main thread. It checks its buffer once a second while it lives.
class BatchKinesisProcessor : public Object
{
public:
    BatchKinesisProcessor(std::string streamName, int maxCacheCount, float maxCacheTime);
    ~BatchKinesisProcessor() override;

    /// `name` becomes the record's partition key.
    void TraceEvent(const std::string& name, const cspb::IMessage& msg);
    void UpdatePerSec();

    // For tests and diagnostics.
    size_t WaitingCount() const;
    bool IsBusy() const { return m_IsBusy; }

private:
    struct Entry
    {
        std::string PartitionKey;
        PooledMemoryStream Data;
    };
    using Buffer = std::vector<Entry>;

    void CheckSend();
    void Send();
    void OnSent(Buffer& sending, const RecordBatchResult& result);
    Buffer& Current() { return m_Buffers.at(m_Index & 1); }

    std::string m_StreamName;
    int m_MaxCacheCount;
    float m_MaxCacheTime;
    cspb::CodedOutputStream m_Writer;
    std::array<Buffer, 2> m_Buffers;
    unsigned m_Index = 0;
    bool m_IsBusy = false;
    double m_LastSendTime = 0;
};

} // namespace QEL

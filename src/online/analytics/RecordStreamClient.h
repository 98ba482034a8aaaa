#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Callback.h"
#include "online/Fwd.h"

#include <memory>
#include <string>

namespace QEL {

/// How a put into the record stream ended.
struct RecordPutResult
{
    /// Whether an answer came; without one, `Error` says why.
    bool Answered = false;
    int StatusCode = 0;
    std::string SequenceNumber;
    std::string Error;
};

/// The client of the cloud record stream: it takes credentials from an identity pool and puts records into named
/// streams over HTTP. A failed request is repeated up to `Retries` times before it is reported. For any thread;
/// answers come on the main thread.
///
/// On the wire: POST <endpoint>/identity {"IdentityPoolId", "Region"} answers {"Token"}; POST <endpoint>/records
/// {"StreamName", "PartitionKey", "Data" (base64)} with the token as bearer answers {"SequenceNumber"}.
class RecordStreamClient
{
public:
    RecordStreamClient(std::string endpoint, std::string poolId, std::string poolRegion, std::string streamRegion,
                       int retries);
    ~RecordStreamClient();

    void PutRecord(const std::string& streamName, const std::string& partitionKey, ByteSpan data,
                   Action<const RecordPutResult&> onEnd);

    const std::string& PoolRegion() const;
    const std::string& StreamRegion() const;

    /// Shared with the requests under way.
    struct State;

private:
    std::shared_ptr<State> m_State;
};

} // namespace QEL

#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Callback.h"
#include "online/Fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace QEL {

class IdentityPoolCredentials;

/// How a put into the record stream ended.
struct RecordPutResult
{
    /// Whether an answer came; without one, `Error` says why.
    bool Answered = false;
    int StatusCode = 0;
    std::string SequenceNumber;
    std::string Error;

    /// Whether the stream took the record: a 200 that says the record's place in the stream. A 200 without it (a
    /// network's page, an empty answer) stored nothing, and the record is kept for another try.
    bool IsStored() const { return Answered && StatusCode == 200 && !SequenceNumber.empty(); }
};

/// One record of a batch put; the bytes are read during the call.
struct RecordEntry
{
    std::string PartitionKey;
    ByteSpan Data;
};

/// How a batch put ended: the whole request, and each entry in the order given.
struct RecordBatchResult
{
    struct Entry
    {
        std::string SequenceNumber;
        /// Empty for an entry that was stored.
        std::string ErrorCode;
        std::string ErrorMessage;
    };

    bool Answered = false;
    int StatusCode = 0;
    int FailedRecordCount = 0;
    std::vector<Entry> Records;
    std::string Error;
};

/// The client of the cloud record stream: it takes credentials from an identity pool and puts records into named
/// streams over HTTP. A failed request is repeated up to `Retries` times before it is reported. For any thread;
/// answers come on the main thread.
///
/// On the wire: POST <endpoint>/identity {"IdentityPoolId", "Region"} answers {"Token"}; POST <endpoint>/records
/// {"StreamName", "PartitionKey", "Data" (base64)} with the token as bearer answers {"SequenceNumber"};
/// POST <endpoint>/records/batch {"StreamName", "Records": [{"PartitionKey", "Data"}]} answers
/// {"FailedRecordCount", "Records": [{"SequenceNumber"} or {"ErrorCode", "ErrorMessage"}]}.
class RecordStreamClient
{
public:
    /// The service's address is that of the credentials.
    RecordStreamClient(std::shared_ptr<IdentityPoolCredentials> credentials, std::string streamRegion, int retries);
    ~RecordStreamClient();

    void PutRecord(const std::string& streamName, const std::string& partitionKey, ByteSpan data,
                   Action<const RecordPutResult&> onEnd);
    /// Stores what it can of the batch; an entry that fails leaves the others standing.
    void PutRecords(const std::string& streamName, const std::vector<RecordEntry>& entries,
                    Action<const RecordBatchResult&> onEnd);

    const std::string& StreamRegion() const;

    /// Shared with the requests under way.
    struct State;

private:
    std::shared_ptr<State> m_State;
};

} // namespace QEL

#pragma once

#include "base/bytes/Bytes.h"
#include "sandbox/Service.h"
#include "sandbox/http/HttpMessages.h"

#include <string>
#include <vector>

namespace sandbox {

class HttpHost;

/// The cloud record stream of the analytics: it hands out tokens for its identity pool and keeps the records that
/// come with one, in memory. Any thread may call it.
class RecordStreamService : public Service
{
public:
    struct Record
    {
        std::string StreamName;
        std::string PartitionKey;
        Bytes Data;
        std::string SequenceNumber;
    };

    static constexpr const char* kPath = "/recordstream";

    explicit RecordStreamService(Sandbox& sandbox);

    /// In the order of arrival.
    std::vector<Record> Records() const;
    /// Answers puts, single and batched, with this status, without keeping them; 200 to accept again.
    void AnswerPutsWith(int status);
    /// In a batch, refuses the entries whose partition key ends with this text, as a stream over its rate does;
    /// empty to take all again.
    void RefuseBatchEntriesOf(std::string partitionKeyEnd);

    /// Made at the start; the client has it from its settings.
    const std::string PoolId;

private:
    Response Identity(const Request& request);
    Response Put(const Request& request);
    Response PutBatch(const Request& request);
    bool HasToken(const Request& request) const;
    /// Keeps the record and gives its sequence number.
    std::string Store(std::string streamName, std::string partitionKey, Bytes data);

    Sandbox& m_Sandbox;
    HttpHost& m_Http;
    std::vector<std::string> m_Tokens;
    std::vector<Record> m_Records;
    int m_PutStatus = 200;
    std::string m_RefusedEntries;
};

} // namespace sandbox

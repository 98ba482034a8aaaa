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
    /// Answers puts with this status, without keeping them; 200 to accept again.
    void AnswerPutsWith(int status);

    /// Made at the start; the client has it from its settings.
    const std::string PoolId;

private:
    Response Identity(const Request& request);
    Response Put(const Request& request);

    HttpHost& m_Http;
    std::vector<std::string> m_Tokens;
    std::vector<Record> m_Records;
    int m_PutStatus = 200;
};

} // namespace sandbox

#pragma once

#include "base/json/Json.h"
#include "sandbox/Service.h"
#include "sandbox/http/HttpMessages.h"

#include <string>

namespace sandbox {

/// The collector of the SDK's event log. It takes only what is signed, and keeps it in memory. Any thread may call it.
class CollectorService : public Service
{
public:
    explicit CollectorService(Sandbox& sandbox);

    /// What the configuration asks of clients; at first, both.
    void Enable(bool events, bool batchRecords);

    // In the order of arrival.
    JsonArray Events() const;
    JsonArray BatchRecords() const;

    /// Made at the start; the client has it from its settings.
    const std::string SigningKey;

private:
    Response Config(const Request& request) const;
    Response Take(const Request& request, JsonArray& store) const;
    bool IsSigned(const Request& request, const std::string& text) const;
    JsonArray CopyOf(const JsonArray& store) const;

    HttpHost& m_Http;
    bool m_WantsEvents = true;
    bool m_WantsBatchRecords = true;
    JsonArray m_Events;
    JsonArray m_BatchRecords;
};

} // namespace sandbox

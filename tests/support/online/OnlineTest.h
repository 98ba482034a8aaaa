#pragma once

#include "engine/java/JavaObject.h"
#include "protocol/IMessage.h"
#include "sandbox/services/RecordStreamService.h"
#include "support/engine/ScopedFolders.h"
#include "support/net/NetTest.h"
#include "support/sdk/PatientRequests.h"

#include <string>
#include <vector>

namespace test {

/// Ends what the game's start of the online services began, as the end of the process ends it: the remote log with
/// what it still holds, the SDK, the analytics and the platform's proxies, the entrance's answer and what the Java side
/// defined. The next start in the process begins as the first.
void EndOnlineServices(EngineTest& test);

/// A fresh installation whose settings point at a running sandbox, with the connection's modules, the desktop's
/// Android side and the library's plug-ins. The test starts the SDK.
class OnlineTest : public NetTest
{
public:
    OnlineTest();

    /// The game's start of the SDK, until the record stream has sent what the start reports. Throws if the hub did not
    /// start.
    void StartSdk();
    /// Until the remote log and the record stream have sent all that waits, and may have cached.
    void WaitForQuietStream();
    /// Steps frames in which no time passes until no request is under way.
    void SettleRequests();
    /// The sandbox's HTTP journal, as "POST /batchlocate".
    std::vector<std::string> Requests() const;

    /// What reached the record stream, each decoded as the record of its partition key's table, in the order in
    /// which the client numbered them: up to three travel at once.
    template <class Record>
    std::vector<base::Ptr<Record>> StreamRecords() const
    {
        std::vector<base::Ptr<Record>> records;
        for (const sandbox::RecordStreamService::Record& record : NumberedRecords()) {
            if (record.PartitionKey.ends_with("-" + EventNameOf(Record::kType))) {
                auto decoded = base::New<Record>();
                decoded->Decode(record.Data);
                records.push_back(decoded);
            }
        }
        return records;
    }
    sandbox::RecordStreamService& Stream() const;
    std::vector<sandbox::RecordStreamService::Record> NumberedRecords() const;

    /// Made first and ended last: no request that a test needs answered ends because the machine is slow.
    PatientRequests Patience;
    /// New, empty folders of the game's own: files of an earlier test in the process are not there.
    ScopedFolders Installation;
    engine::JavaObject Channel;

protected:
    void TearDown() override;

private:
    static std::string EventNameOf(const cspb::MessageType& type);
};

} // namespace test

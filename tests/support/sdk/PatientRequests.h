#pragma once

#include "engine/http/HttpRequest.h"
#include "sdk/request/Http2.h"
#include "support/base/BlockUntil.h"

namespace test {

/// Lets every request of the SDK wait as long as a test waits for another process, and puts the SDK's own limits back
/// as it ends. The limits run on the machine's clock, which a busy machine makes short: a request that a test needs
/// answered must not end because the machine was slow. A test of a limit sets its own, short one after this.
class PatientRequests
{
public:
    PatientRequests()
    {
        const base::TimeSpan hang = base::TimeSpan::FromSeconds(static_cast<double>(kHangLimit.count()));
        ZUB::Http2::ConnectLimit = hang;
        ZUB::Http2::SilenceLimit = hang;
        ZUB::Http2::AnswerLimit = hang;
        engine::HttpRequest::SetDefaultTimeout(hang);
    }
    ~PatientRequests()
    {
        ZUB::Http2::ConnectLimit = m_Connect;
        ZUB::Http2::SilenceLimit = m_Silence;
        ZUB::Http2::AnswerLimit = m_Answer;
        engine::HttpRequest::SetDefaultTimeout(m_Whole);
    }
    PatientRequests(const PatientRequests&) = delete;
    PatientRequests& operator=(const PatientRequests&) = delete;

private:
    base::TimeSpan m_Connect = ZUB::Http2::ConnectLimit;
    base::TimeSpan m_Silence = ZUB::Http2::SilenceLimit;
    base::TimeSpan m_Answer = ZUB::Http2::AnswerLimit;
    base::TimeSpan m_Whole = engine::HttpRequest::DefaultTimeout();
};

} // namespace test

#pragma once

#include "base/object/Callback.h"
#include "base/object/Object.h"
#include "engine/tasks/Task.h"
#include "online/Fwd.h"

#include <string>

namespace QEL {

/// One text into one language, which gives up after a time-out: an answer that comes later is ignored. Main thread.
class TranslateRequest final : public Object
{
public:
    /// Whether a translation came, and the translation.
    using Done = Action<bool, const std::string&>;

    static constexpr double kDefaultTimeoutSeconds = 10;

    TranslateRequest(std::string source, std::string targetLanguage, double timeoutSeconds = kDefaultTimeoutSeconds);

    /// Answers `done` once.
    void Send(Done done);
    bool IsDone() const { return m_IsDone; }

private:
    void Finish(bool succeeded, const std::string& text);
    Task<> GiveUpLater(double seconds);

    std::string m_Source;
    std::string m_Target;
    double m_TimeoutSeconds;
    Done m_Done;
    bool m_IsDone = false;
};

} // namespace QEL

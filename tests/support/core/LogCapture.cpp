#include "support/core/LogCapture.h"

#include "base/files/File.h"
#include "core/log/D.h"
#include "core/log/LogManager.h"
#include "core/log/LogRecord.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <vector>

namespace test {

/// Keeps each record as it comes and writes it out as a line only when the lines are read: a line written whole, with
/// its date, costs a frame that logs a few of them more than its own work, and most are never read.
class LogCapture::Appender final : public QEL::ILogAppender
{
public:
    void Append(const QEL::LogRecord& record) override
    {
        const std::scoped_lock lock(Mutex);
        Unwritten.push_back(record);
    }

    /// Every line so far; the caller holds `Mutex`.
    const std::vector<std::string>& Lines()
    {
        for (const QEL::LogRecord& record : Unwritten) {
            Written.push_back(record.ToLine());
        }
        Unwritten.clear();
        return Written;
    }

    std::mutex Mutex;

private:
    std::vector<QEL::LogRecord> Unwritten;
    std::vector<std::string> Written;
};

LogCapture::LogCapture() : m_Appender(std::make_shared<Appender>())
{
    QEL::LogManager::AddAppender("capture", m_Appender);
    QEL::D::Start();
}

LogCapture::~LogCapture()
{
    QEL::LogManager::AppenderEnable("capture", false);
}

int LogCapture::Count(std::string_view text) const
{
    const std::scoped_lock lock(m_Appender->Mutex);
    const auto matches = [text](const std::string& line) { return line.find(text) != line.npos; };
    return static_cast<int>(std::ranges::count_if(m_Appender->Lines(), matches));
}

std::vector<std::string> LogCapture::Lines(std::string_view text) const
{
    const std::scoped_lock lock(m_Appender->Mutex);
    std::vector<std::string> lines;
    std::ranges::copy_if(m_Appender->Lines(), std::back_inserter(lines),
                         [text](const std::string& line) { return line.find(text) != line.npos; });
    return lines;
}

void LogCapture::Save(const std::string& path) const
{
    std::string text;
    {
        const std::scoped_lock lock(m_Appender->Mutex);
        for (const std::string& line : m_Appender->Lines()) {
            text += line;
        }
    }
    base::File::WriteText(path, text);
}

} // namespace test

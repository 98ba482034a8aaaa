#include "core/log/appenders/LogFragments.h"

#include "base/compression/Zip.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/time/Clock.h"
#include "core/log/LogAppenderContext.h"

namespace QEL {
namespace {

constexpr int64_t kDefaultFragmentBytes = 1 << 20;
constexpr size_t kDefaultMostArchives = 30;

} // namespace

void LogFragments::Configure(const LogAppenderContext& context, std::string_view subfolder)
{
    m_FragmentBytes = ParseOr(context.Get("FragmentBytes"), kDefaultFragmentBytes);
    m_MostArchives = ParseOr(context.Get("MaxFragments"), kDefaultMostArchives);

    std::string folder = context.Get(LogAppenderContext::kLogPath);
    if (!folder.empty() && !subfolder.empty()) {
        folder = Path::Combine(folder, subfolder);
    }
    if (folder != m_Folder) {
        m_Folder = folder;
        FinishAll();
    }
}

void LogFragments::Write(std::string_view line)
{
    if (m_Folder.empty()) {
        return;
    }
    if (!m_Open) {
        Begin();
    }
    m_Open.value().Write(line);
    m_Written += std::ssize(line);
    if (m_Written >= m_FragmentBytes) {
        FinishAll();
    }
}

void LogFragments::FinishIfOlderThan(TimeSpan age)
{
    if (m_Open && Clock::Steady() - m_BegunAt >= age) {
        FinishAll();
    }
}

std::vector<std::string> LogFragments::Archives() const
{
    return m_Folder.empty() ? std::vector<std::string>() : Directory::GetFiles(m_Folder, "log_*.zip");
}

void LogFragments::Begin()
{
    // The names sort by age. A name is never used twice, even if the clock stands still or was set back: neither that
    // of a finished fragment nor that of one still open.
    std::string stem;
    do {
        const std::string time = Clock::UtcNow().ToString("yyyyMMdd_HHmmss");
        stem = Path::Combine(m_Folder, Format("log_{0}_{1:D6}", time, m_Sequence++));
    } while (File::Exists(stem + ".zip") || File::Exists(stem + ".txt"));

    m_Open.emplace(stem + ".txt", FileStream::Mode::Append);
    m_Written = 0;
    m_BegunAt = Clock::Steady();
}

void LogFragments::FinishAll()
{
    m_Open.reset();
    if (m_Folder.empty()) {
        return;
    }
    // An archive whose writing a kill cut is of no use: its fragment is still there, and is packed again below.
    for (const std::string& cut : Directory::GetFiles(m_Folder, "log_*.zip.tmp")) {
        File::Delete(cut);
    }
    for (const std::string& fragment : Directory::GetFiles(m_Folder, "log_*.txt")) {
        Zip::PackFiles(Path::ChangeExtension(fragment, "zip"), {fragment});
        File::Delete(fragment);
    }
    const std::vector<std::string> archives = Archives();
    for (size_t i = 0; i + m_MostArchives < archives.size(); ++i) {
        File::Delete(archives[i]);
    }
}

} // namespace QEL

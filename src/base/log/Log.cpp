/*
 * Takes each message from WriteLog through a fixed path: registered secrets are masked, early
 * problems are kept, the BeforeHandler listeners hear it, and then the installed handler gets it.
 * The default handler prints to stderr and tells the AfterHandler listeners, so a handler put in
 * its place must forward to it for either to happen. Listeners, secrets and early problems are
 * shared by all threads, each behind its own mutex. The masked text exists only during the call,
 * so whoever keeps a message must copy its text.
 */
#include "base/log/Log.h"

#include "base/log/EarlyProblems.h"
#include "base/object/Cancelled.h"
#include "base/time/Clock.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

namespace base {
namespace {

struct Listeners
{
    // Recursive, because a listener's function may log or create another listener on the thread
    // that already holds it.
    std::recursive_mutex Mutex;
    std::vector<LogListener*> All;
    // Read and written under Mutex, so only the notifying thread itself can find it true, when a
    // listener logs.
    bool Notifying = false;
};

Listeners& TheListeners()
{
    // Never freed: destructors of statics may still log.
    static auto* const listeners = new Listeners;
    return *listeners;
}

std::atomic<LogLevel> g_ConsoleLevel{LogLevel::Info};

constexpr std::size_t kShownOfSecret = 6;
// Greater than kShownOfSecret, so a masked secret lacks at least its last two characters.
constexpr std::size_t kShortestSecret = 8;

struct Secrets
{
    std::shared_mutex Mutex;
    /// The longest first, so that a secret that holds another is masked whole.
    std::vector<std::string> Texts;
    // Lets WriteLog skip the lock and the copy while no secret is registered. Once true it stays
    // true.
    std::atomic<bool> Any = false;
};

Secrets& TheSecrets()
{
    static auto* const secrets = new Secrets;
    return *secrets;
}

constexpr std::size_t kMostEarlyProblems = 64;

struct EarlyProblems
{
    std::mutex Mutex;
    std::vector<KeptLogMessage> Kept;
    // Atomic so that KeepIfEarly can look without the lock; changes are made under Mutex.
    std::atomic<bool> Keeping = true;
};

EarlyProblems& TheEarlyProblems()
{
    static auto* const problems = new EarlyProblems;
    return *problems;
}

void KeepIfEarly(const LogMessage& message)
{
    EarlyProblems& problems = TheEarlyProblems();
    // The cheap way out for most of the process's life, when keeping has ended.
    if (message.Level < LogLevel::Warning || !problems.Keeping) {
        return;
    }
    const std::scoped_lock lock(problems.Mutex);
    // Asked again under the lock, as TakeEarlyProblems may have ended the keeping in between. Once
    // 64 are kept, later ones are dropped, so the first causes survive.
    if (problems.Keeping && problems.Kept.size() < kMostEarlyProblems) {
        problems.Kept.push_back({message.Level, std::string(message.Text), message.Where, Clock::UtcNow()});
    }
}

void Print(const LogMessage& message)
{
    // In the order of LogLevel, whose value is the index; a new level needs a label here, or at()
    // throws.
    static constexpr std::array kLabels{"info", "warning", "assert", "error", "exception"};
    std::string line = fmt::format("[{}] {}", kLabels.at(static_cast<std::size_t>(message.Level)), message.Text);
    if (message.IsError()) {
        const std::string_view file = message.Where.file_name();
        // "src/base/Log.cpp" gives "Log.cpp". Without a slash, rfind returns npos, and adding 1
        // wraps to 0, which keeps the whole name.
        line += fmt::format(" ({}:{})", file.substr(file.rfind('/') + 1), message.Where.line());
    }
    line += '\n';
    // The whole line goes out in one call, so that lines from several threads do not mix.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string TypeName(const std::exception& exception)
{
    // Through a reference to a polymorphic class, typeid gives the thrown type and not
    // std::exception.
    const char* const mangled = typeid(exception).name();
    // The demangler allocates with malloc, hence std::free; it returns null on failure, and the
    // mangled name is used.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : mangled;
}

} // namespace

void HideInLogs(std::string_view secret)
{
    if (secret.size() < kShortestSecret) {
        return;
    }
    Secrets& secrets = TheSecrets();
    const std::unique_lock lock(secrets.Mutex);
    if (std::ranges::find(secrets.Texts, secret) != secrets.Texts.end()) {
        return;
    }
    secrets.Texts.emplace_back(secret);
    // With "abcdefghij" and "abcdefgh" registered, the longer goes first and leaves "abcdef…"; the
    // other order would leave "abcdef…ij".
    std::ranges::stable_sort(secrets.Texts, std::ranges::greater(), &std::string::size);
    secrets.Any = true;
}

std::string MaskedId(std::string_view id)
{
    // Counts bytes. A shorter id stands whole before the ellipsis.
    return std::string(id.substr(0, kShownOfSecret)) + "\u2026";
}

std::string WithSecretsHidden(std::string_view text)
{
    std::string result(text);
    Secrets& secrets = TheSecrets();
    if (!secrets.Any) {
        return result;
    }
    const std::shared_lock lock(secrets.Mutex);
    for (const std::string& secret : secrets.Texts) {
        const std::string masked = MaskedId(secret);
        for (std::size_t at = result.find(secret); at != std::string::npos; at = result.find(secret, at)) {
            result.replace(at, secret.size(), masked);
            // Goes on after the mask, which may be longer than the secret: eight bytes become
            // nine, as the ellipsis takes three in UTF-8. Searching the mask again would never end
            // for a secret that equals its own mask.
            at += masked.size();
        }
    }
    return result;
}

void Notify(const LogMessage& message, LogListener::Stage stage)
{
    Listeners& listeners = TheListeners();
    // Held while the functions run, which gives listeners one message at a time and makes other
    // logging threads wait.
    const std::scoped_lock lock(listeners.Mutex);
    if (listeners.Notifying) {
        return;
    }
    listeners.Notifying = true;
    // By index, because a function may create a listener and so reallocate the vector; the new one
    // is then reached by this same loop.
    for (std::size_t i = 0; i < listeners.All.size(); ++i) {
        if (listeners.All[i]->m_Stage == stage) {
            // A throwing function neither stops the later listeners nor leaves Notifying set. Its
            // exception is logged while the flag is true, so no listener hears of it.
            Guarded([&] { listeners.All[i]->m_Function(message); });
        }
    }
    listeners.Notifying = false;
}

/// Prints to the console and tells the listeners.
class DefaultLogHandler final : public LogHandler
{
public:
    void Handle(const LogMessage& message) override
    {
        if (message.Level >= g_ConsoleLevel) {
            Print(message);
        }
        Notify(message, LogListener::Stage::AfterHandler);
    }
};

namespace {

LogHandler& TheDefaultHandler()
{
    static auto* const handler = new DefaultLogHandler;
    return *handler;
}

// Null stands for the default handler.
std::atomic<LogHandler*> g_Handler{nullptr};

} // namespace

LogHandler* SetLogHandler(LogHandler* handler)
{
    LogHandler* previous = g_Handler.exchange(handler);
    // Never null, so a new handler can forward to the result without a check. Passing null to this
    // function brings the default back.
    return previous ? previous : &TheDefaultHandler();
}

void WriteLog(LogLevel level, std::string_view original, std::source_location where)
{
    // Read once, so that both choices below agree even if another thread registers a secret
    // meanwhile.
    const bool hides = TheSecrets().Any;
    // Owns the characters that the message's view points to, so it must live until the handler
    // returns.
    const std::string hidden = hides ? WithSecretsHidden(original) : std::string();
    const std::string_view text = hides ? std::string_view(hidden) : original;
    const LogMessage message{level, text, where};
    // Comes before the handler, so a problem that the handler drops is kept all the same, with its
    // secrets already masked.
    KeepIfEarly(message);
    Notify(message, LogListener::Stage::BeforeHandler);
    LogHandler* handler = g_Handler.load();
    (handler ? *handler : TheDefaultHandler()).Handle(message);
}

std::vector<KeptLogMessage> TakeEarlyProblems()
{
    EarlyProblems& problems = TheEarlyProblems();
    const std::scoped_lock lock(problems.Mutex);
    // A thread that passed the first check in KeepIfEarly and waits for the lock sees this and
    // adds nothing.
    problems.Keeping = false;
    return std::exchange(problems.Kept, {});
}

void KeepEarlyProblemsAnew()
{
    EarlyProblems& problems = TheEarlyProblems();
    const std::scoped_lock lock(problems.Mutex);
    problems.Kept.clear();
    problems.Keeping = true;
}

void LogInfo(std::string_view text, std::source_location where)
{
    WriteLog(LogLevel::Info, text, where);
}

void LogWarning(std::string_view text, std::source_location where)
{
    WriteLog(LogLevel::Warning, text, where);
}

void LogError(std::string_view text, std::source_location where)
{
    WriteLog(LogLevel::Error, text, where);
}

void LogException(std::exception_ptr exception, std::source_location where)
{
    try {
        // Throwing it again is how its type is found. The pointer must not be null.
        std::rethrow_exception(exception);
    } catch (const Cancelled&) {
        return;
    } catch (...) {
        WriteLog(LogLevel::Exception, DescribeException(exception), where);
    }
}

void LogCurrentException(std::source_location where)
{
    // Call it only while an exception is being handled; elsewhere the current exception is null.
    LogException(std::current_exception(), where);
}

std::string DescribeException(std::exception_ptr exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& known) {
        return fmt::format("{}: {}", TypeName(known), known.what());
    } catch (...) {
        return "an exception of unknown type";
    }
}

bool HasLibraryText(const std::exception& exception)
{
    // Exceptions that only a library throws, with texts that it makes up.
    const std::string type = TypeName(exception);
    for (const std::string_view prefix : {"std::bad_", "std::__", "std::ios_base::", "std::filesystem::",
                                          "std::future_error", "std::regex_error", "nlohmann::", "__gnu_cxx::"}) {
        if (type.starts_with(prefix)) {
            return true;
        }
    }
    // A name of a function, maybe qualified, at the start: alone, or before a colon and the library's details.
    const std::string_view text = exception.what();
    // Reads names joined by "::". "stoll" reaches the end and "vector::_M_range_check: ..." a
    // colon, so both count; "File not found" stops at a space and does not.
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) != 0 || text[at] == '_')) {
            ++at;
        }
        if (at == start) {
            return false;
        }
        if (text.substr(at, 2) == "::") {
            at += 2;
            continue;
        }
        return at == text.size() || text[at] == ':';
    }
    // Reached by an empty text or one that ends in "::".
    return false;
}

void SetConsoleLogLevel(LogLevel level)
{
    g_ConsoleLevel = level;
}

LogListener::LogListener(std::function<void(const LogMessage&)> function, Stage stage)
    : m_Function(std::move(function)), m_Stage(stage)
{
    const std::scoped_lock lock(TheListeners().Mutex);
    // The list holds this address, which is why a listener cannot be copied. Both members are set
    // by now, so another thread may call it at once.
    TheListeners().All.push_back(this);
}

LogListener::~LogListener()
{
    // Waits until a notification on another thread has ended, so that no function runs on a
    // destroyed listener.
    const std::scoped_lock lock(TheListeners().Mutex);
    std::erase(TheListeners().All, this);
}

} // namespace base

/*
 * Turns the current call stack into text by letting libbacktrace call OnFrame for each frame. A
 * Walk on StackTrace's own stack travels through the callback's data pointer and carries the
 * frames left to skip, the lines left to write and the text so far. Errors are swallowed, so a
 * failure shows only as missing names or lines.
 */
#include "base/log/StackTrace.h"

#include "base/text/Format.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

// The compiler runtime's unwinder and symbolizer (libbacktrace); it ships no header on the include path.
extern "C" {
struct backtrace_state;
using backtrace_error_callback = void (*)(void* data, const char* message, int error);
using backtrace_full_callback = int (*)(void* data, uintptr_t pc, const char* file, int line, const char* function);
// These declarations must match the runtime's own exactly: C linkage carries no types, so the
// linker would not notice a difference.
backtrace_state* backtrace_create_state(const char* file, int threaded, backtrace_error_callback onError, void* data);
int backtrace_full(backtrace_state* state, int skip, backtrace_full_callback onFrame, backtrace_error_callback onError,
                   void* data);
using backtrace_syminfo_callback = void (*)(void* data, uintptr_t pc, const char* symbol, uintptr_t value,
                                            uintptr_t size);
int backtrace_syminfo(backtrace_state* state, uintptr_t pc, backtrace_syminfo_callback onSymbol,
                      backtrace_error_callback onError, void* data);
}

namespace base {
namespace {

struct Walk
{
    int Skip;
    int Count;
    std::string Text;
};

void IgnoreError(void* /*data*/, const char* /*message*/, int /*error*/) {}

// Null if the library could not create it, which StackTrace checks before the walk.
backtrace_state* State()
{
    // The state caches what it read of the program and may not be freed; it serves every thread.
    static backtrace_state* const state = backtrace_create_state(nullptr, 1, IgnoreError, nullptr);
    return state;
}

/// The demangled name without its parameters.
std::string FunctionName(const char* mangled)
{
    if (mangled == nullptr) {
        return {};
    }
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                                &std::free);
    // A name that is not mangled, such as "main", is used as it stands.
    const std::string_view name = demangled ? std::string_view(demangled.get()) : std::string_view(mangled);
    // A template's name begins with its result type.
    constexpr std::string_view anonymous = "(anonymous namespace)";
    // Only characters outside brackets count: "std::vector<int> base::Make<int>(int)" has its last
    // outer space before "base", and the next outer parenthesis ends the name, which leaves
    // "base::Make<int>".
    int depth = 0;
    size_t begin = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // Skipped whole, as its parenthesis would end the name and its space would move the
        // beginning.
        if (name.substr(i).starts_with(anonymous)) {
            i += anonymous.size() - 1;
        } else if (c == '<' || c == '{' || c == '[') {
            ++depth;
        } else if (c == '>' || c == '}' || c == ']') {
            --depth;
        } else if (c == ' ' && depth == 0) {
            begin = i + 1;
        } else if (c == '(' && depth == 0 && i > 0 && !name.substr(0, i).ends_with("operator")) {
            // The first parenthesis of "Less::operator()(int)" belongs to the name, so the cut
            // falls at the second and gives "Less::operator()".
            return std::string(name.substr(begin, i - begin));
        }
    }
    return std::string(name.substr(begin));
}

std::string_view FileName(const char* path)
{
    if (path == nullptr) {
        return {};
    }
    const std::string_view text(path);
    const size_t slash = text.find_last_of('/');
    return slash == std::string_view::npos ? text : text.substr(slash + 1);
}

void OnSymbol(void* data, uintptr_t /*pc*/, const char* symbol, uintptr_t /*value*/, uintptr_t /*size*/)
{
    *static_cast<const char**>(data) = symbol;
}

// Returning 0 continues the walk and 1 ends it. With Skip 1 and Count 2, frame 0 is passed over,
// frames 1 and 2 are written, and frame 3 ends it.
int OnFrame(void* data, uintptr_t pc, const char* file, int line, const char* function)
{
    auto& walk = *static_cast<Walk*>(data);
    if (walk.Skip > 0) {
        --walk.Skip;
        return 0;
    }
    if (walk.Count <= 0) {
        return 1;
    }
    --walk.Count;
    // Line tables alone name no functions: the symbol table does.
    if (function == nullptr) {
        // OnSymbol writes its answer into function before this call returns. If nothing is found
        // it stays null, and FunctionName makes it empty.
        backtrace_syminfo(State(), pc, OnSymbol, IgnoreError, &function);
    }
    walk.Text += Format("{0}:{1}:{2}", FileName(file), FunctionName(function), line) + "\n";
    return 0;
}

} // namespace

std::string StackTrace(int startIndex, int traceCount)
{
    // A negative start counts as frame 0.
    Walk walk{std::max(startIndex, 0), traceCount, {}};
    // The count is tested first, so a request for no frames does not create the state.
    if (traceCount > 0 && State() != nullptr) {
        // Skips this function itself.
        backtrace_full(State(), 1, OnFrame, IgnoreError, &walk);
    }
    return walk.Text;
}

} // namespace base

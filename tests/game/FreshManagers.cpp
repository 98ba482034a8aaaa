#include "config/store/ConfigSet.h"
#include "core/singleton/Singleton.h"
#include "net/messages/MessageMgr.h"
#include "support/base/KeptState.h"

namespace {

using QEL::MessageMgr;

// Each of the game's tests finds its managers, its designer data and its messages as a new process has them: what a
// test left in a manager (an icon still in flight, a command, a black screen's stage, a cyclone's countdown) is not
// the next test's, whether or not the test ended that manager, and neither are the tables that it read, what was
// worked out from their rows, the handlers of its messages, the replies that it awaited nor the filter of its message
// log. They go as the test has ended, after its engine.
[[maybe_unused]] const bool kAsInANewProcess = test::KeepForEachTest([] {
    return [] {
        QEL::ForgetSingletons();
        Cfg::ConfigSet::Cleanup();
        MessageMgr::UnregisterAll();
        MessageMgr::ResetState();
        MessageMgr::LogMessageHandler = {};
    };
});

} // namespace

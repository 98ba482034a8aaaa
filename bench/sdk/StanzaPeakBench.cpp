// What reading a costly shape of stanza takes in memory at its peak, and what the process keeps of it afterwards: the
// growth of the resident set over the process's own, read from the system. Each shape runs once, in a process of its
// own, since the peak of a process only grows; not a ratio:
//
//     for shape in 0 1 2 3 4; do build/release/bin/sdk_bench --benchmark_filter="StanzaPeak/$shape/"; done
//
// 0 reads nothing, the process's own; 1 one tag of 120,000 attributes; 2 one tag of 60,000 namespace declarations; 3
// one tag of 100,000 attributes with a prefix of their own; 4 six messages of one player of 7,400 empty elements each,
// 30 KB on the wire, queued for the game as the connection's thread queues them, which the game does not read.

#include "sdk/chat/ChatMsgMgr.h"
#include "sdk/chat/xmpp/StanzaParser.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using ZUB::Chat::ChatMsgMgr;
using ZUB::Xmpp::StanzaParser;

constexpr std::string_view kStream =
    "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>";
constexpr std::string_view kPlayer = "gateway2|q7|8@chat.q7.test";

/// The highest resident set of the process so far, in bytes.
double PeakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024;
}

/// The resident set of the process now, in bytes.
double ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

std::string Name(size_t i)
{
    constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = "a";
    do {
        name += kDigits[i % kDigits.size()];
        i /= kDigits.size();
    } while (i > 0);
    return name;
}

std::string Shape(int64_t shape)
{
    std::string text;
    if (shape == 1) {
        text = "<message><x";
        for (size_t i = 0; i < 120000; ++i) {
            text += " " + Name(i) + "=''";
        }
        text += "/></message>";
    } else if (shape == 2) {
        text = "<message><x";
        for (size_t i = 0; i < 60000; ++i) {
            text += " xmlns:" + Name(i) + "='u'";
        }
        text += "/></message>";
    } else if (shape == 3) {
        text = "<message xmlns:p='u'><x";
        for (size_t i = 0; i < 100000; ++i) {
            text += " p:" + Name(i) + "=''";
        }
        text += "/></message>";
    } else if (shape == 4) {
        for (int i = 0; i < 6; ++i) {
            text += "<message from='" + std::string(kPlayer) + "/q7' type='chat'><body>burst</body><x xmlns='f'>";
            for (int child = 0; child < 7400; ++child) {
                text += "<a/>";
            }
            text += "</x></message>";
        }
    }
    return text;
}

void StanzaPeak(benchmark::State& state)
{
    const std::string text = std::string(kStream) + Shape(state.range(0));
    const double before = PeakBytes();
    const double resident = ResidentBytes();
    size_t kept = 0;
    for (auto _ : state) {
        StanzaParser parser;
        std::vector<StanzaParser::Event> events;
        constexpr size_t kPiece = 16 << 10;
        for (size_t at = 0; at < text.size(); at += kPiece) {
            if (!parser.Feed(std::string_view(text).substr(at, kPiece), events)) {
                state.SkipWithError(parser.Error().c_str());
                return;
            }
            for (StanzaParser::Event& event : events) {
                if (event.Type == StanzaParser::Event::Kind::Element && event.Top.Name == "message") {
                    // What the queue has no room for waits with the connection, which reads no more meanwhile.
                    kept += ChatMsgMgr::AddMsg(event.Top) ? 1 : 0;
                }
            }
            events.clear();
        }
    }
    state.counters["peak_MB"] = (PeakBytes() - before) / 1e6;
    state.counters["kept_MB"] = (ResidentBytes() - resident) / 1e6;
    state.counters["queued"] = static_cast<double>(kept);
    ChatMsgMgr::Clear();
}
BENCHMARK(StanzaPeak)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

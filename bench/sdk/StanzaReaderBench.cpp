// The stanza reader on a tag of many attributes, which any peer can put in a message that the server relays: the
// time grows with the count of the attributes, not with its square, as the search for one that stands twice did when
// it compared each with all before it. Not a ratio; run alone:
//
//     build/release/bin/sdk_bench --benchmark_filter=ReadTagOfManyAttributes

#include "sdk/chat/xmpp/StanzaParser.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using ZUB::Xmpp::StanzaParser;

void ReadTagOfManyAttributes(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::string text = "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>"
                       "<message><x";
    for (size_t i = 0; i < count; ++i) {
        text += " a" + std::to_string(100000 + i) + "=''";
    }
    text += "/></message>";
    for (auto _ : state) {
        StanzaParser parser;
        std::vector<StanzaParser::Event> events;
        if (!parser.Feed(text, events) || events.size() != 2 ||
            events[1].Top.Children.at(0).Attributes.size() != count) {
            state.SkipWithError("the tag was not read whole");
            break;
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(ReadTagOfManyAttributes)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace

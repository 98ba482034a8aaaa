// Feeds a stream of bytes to the receive path. The first byte picks the codec and the second the size of the reads.
// The outcome must be payloads or a FormatError, and must not depend on how the stream was cut.

#include "base/text/FormatError.h"
#include "net/codec/CPack.h"
#include "net/codec/FrameReader.h"
#include "net/codec/QELPack.h"

#include <cstdlib>

namespace QEL {
namespace {

struct Outcome
{
    std::vector<std::string> Payloads;
    bool IsRefused = false;

    bool operator==(const Outcome&) const = default;
};

Outcome Receive(const IPack& pack, ByteSpan stream, size_t readSize)
{
    FrameReader reader(pack, AsBytes("0123456789abcdef"));
    Outcome outcome;
    try {
        while (!stream.empty()) {
            const size_t count = std::min({readSize, stream.size(), reader.Window().size()});
            std::ranges::copy(stream.first(count), reader.Window().begin());
            reader.Commit(count);
            stream = stream.subspan(count);
            while (const std::optional<PooledMemoryStream> payload = reader.Next()) {
                outcome.Payloads.push_back(ToText(payload->Data()));
            }
        }
    } catch (const FormatError&) {
        outcome.IsRefused = true;
    }
    return outcome;
}

void ReceiveBothWays(const IPack& pack, ByteSpan stream, size_t readSize)
{
    if (Receive(pack, stream, readSize) != Receive(pack, stream, SIZE_MAX)) {
        std::abort();
    }
}

} // namespace
} // namespace QEL

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QEL::QELPack kGame;
    static const QEL::CPack kFlagged;
    if (size >= 2) {
        QEL::ReceiveBothWays(data[0] % 2 == 0 ? static_cast<const QEL::IPack&>(kGame) : kFlagged, {data + 2, size - 2},
                             data[1] + 1);
    }
    return 0;
}

#pragma once

namespace sandbox {
class GameHost;
}

// A test moves its clock far faster than real sockets deliver. These close the gap by comparing the frame counters of
// the client's connection with the server's. They cost next to nothing when no frame is under way.
namespace test {

class EngineTest;

/// Blocks, without running a frame, until the server has handled all that the client has sent, and all that the server
/// has sent, a close included, waits in the client for its next update. A stalled server is not waited for.
void WaitForWire(const sandbox::GameHost& server);

/// Also steps frames in which no time passes, until the client has handled everything and sends no more.
void Settle(EngineTest& test, const sandbox::GameHost& server);

} // namespace test

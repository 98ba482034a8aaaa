#pragma once

#include "core/log/appenders/ILogSink.h"

#include <cstdint>

namespace QEL {

/// The appender "udp": one datagram per record to a collector. Without an address it sends nothing.
class UdpLogSink final : public ILogSink
{
public:
    UdpLogSink() = default;
    UdpLogSink(const UdpLogSink&) = delete;
    UdpLogSink& operator=(const UdpLogSink&) = delete;
    ~UdpLogSink() override;

    void Configure(const LogAppenderContext& context) override;
    void Write(std::span<const std::string> lines) override;

private:
    void Close();

    int m_Socket = -1;
    std::string m_Prefix;
};

} // namespace QEL

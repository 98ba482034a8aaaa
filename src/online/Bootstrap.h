#pragma once

namespace QEL {

/// Registers the library's SDK plug-ins (analytics, crash reports, sharing, support) and the proxies of the
/// outside services whose SDKs are installed. Run it once, before the SDK's start; later calls change nothing.
void BootstrapOnline();

} // namespace QEL

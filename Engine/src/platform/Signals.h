#pragma once

namespace QVX::platform {

// SIGTERM, SIGINT and SIGHUP only raise a flag, which the main loop turns into a normal quit.
void InstallQuitSignalHandlers();
bool QuitSignalReceived();

}  // namespace QVX::platform

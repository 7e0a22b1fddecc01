#pragma once
// The desktop's service clients: local stand-ins for game services and analytics, the
// clipboard for sharing and the system browser for web addresses.
namespace platform {

// Tells the game's service registry to make the desktop clients on first use.
void useDesktopServiceClients();

} // namespace platform

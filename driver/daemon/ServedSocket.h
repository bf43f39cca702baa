// The socket the daemon serves on: the listening socket the service manager hands over (socket
// activation, LISTEN_FDS), or else one of its own at the given path. A handed-over socket belongs to the
// manager: the daemon neither checks its folder nor removes it when it ends.
#pragma once

#include "driver/daemon/ListeningSocket.h"
#include "platform/pcandis4/UniqueFd.h"

#include <memory>
#include <string>

namespace driver {

class ServedSocket {
public:
    // The handed-over socket when there is one, else a new one at `path`; null with `error` saying why
    // (the manager handed over something other than one listening Unix stream socket, or `path` failed).
    static std::unique_ptr<ServedSocket> Open(const std::string& path, std::string& error,
                                              const SocketAccess& access = {});

    int Fd() const { return m_own ? m_own->Fd() : m_handed.Get(); }
    const std::string& Path() const { return m_own ? m_own->Path() : m_handedPath; }

private:
    ServedSocket() = default;

    std::unique_ptr<ListeningSocket> m_own;
    pcandis4::UniqueFd m_handed;
    std::string m_handedPath;
};

} // namespace driver

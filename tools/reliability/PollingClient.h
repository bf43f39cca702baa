// Clients that poll the daemon as the utility's Status page does, each a process of its own through the
// client library. A client reports every call as one record (ok or failed, and how long it took) and
// stops when its standard input closes. The pool reads every client's records on a thread of its own,
// so that no client ever waits on a full pipe.
#pragma once

#include "tools/reliability/Child.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace reliability {

// Role of one client: --socket PATH --bound MS.
int RunPollingClient(const std::vector<std::string>& args);

struct CallRecord {
    bool ok = false;
    std::uint32_t micros = 0;
};

class ClientPool {
public:
    ClientPool(const std::string& socket, unsigned count, unsigned boundMs);
    ~ClientPool();
    ClientPool(const ClientPool&) = delete;
    ClientPool& operator=(const ClientPool&) = delete;

    // Marks the records so far; later questions look only at records after the mark.
    void Mark();
    // Waits until every client has `calls` successful calls after the mark; false when `bound` passed.
    bool WaitForOk(unsigned calls, std::chrono::milliseconds bound);
    // Every record after the mark, of all clients.
    std::vector<CallRecord> SinceMark();
    // Every record of all clients.
    std::vector<CallRecord> All();
    // Closes every client's input and reaps them; false when one did not end within `bound`.
    bool Stop(std::chrono::milliseconds bound);
    unsigned Count() const { return static_cast<unsigned>(m_clients.size()); }

private:
    void Collect();

    std::vector<Child> m_clients;
    std::vector<int> m_outs;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::vector<CallRecord>> m_records;
    std::vector<std::size_t> m_mark;
    std::thread m_collector;
};

} // namespace reliability

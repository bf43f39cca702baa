/*
 * Holds both ends of the polling: the client process, which queries the adapter without pause and
 * writes a small record per call to standard output, and the pool, which spawns such clients and
 * gathers their records. One collector thread reads all the pipes and files the records per client
 * under a mutex; callers wait on a condition variable for enough successes. Closing a client's
 * standard input is the signal to end, and the end of its output is what lets the collector
 * finish.
 */
#include "tools/reliability/PollingClient.h"

#include "tools/reliability/Arguments.h"

#include "platform/ndis/Oids.h"
#include "platform/pcandis4/Transport.h"
#include "platform/pcandis4/W32N.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace reliability {

namespace {

constexpr char16_t kCard[] = u"WRX50401";
// The Status page's refresh: link state, then speed, signal, quality and the access point.
constexpr std::uint32_t kPolled[] = {ndis::OID_GEN_MEDIA_CONNECT_STATUS, ndis::OID_GEN_LINK_SPEED, ndis::OID_PRIV_RSSI,
                                     ndis::OID_PRIV_LINK_QUALITY, ndis::OID_PRIV_BSSID};
// One byte for the outcome, 'o' or 'f', and four for the microseconds.
constexpr std::size_t kRecordBytes = 5;

// The pool writes nothing to this pipe, so any event on it means that the other end was closed.
// The timeout of 0 makes this a look, not a wait.
bool InputClosed()
{
    pollfd input{0, POLLIN, 0};
    return ::poll(&input, 1, 0) == 1;
}

void Tell(bool ok, Clock::time_point since)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since).count();
    std::uint8_t record[kRecordBytes] = {static_cast<std::uint8_t>(ok ? 'o' : 'f')};
    // Capped and not wrapped: a call longer than about 71 minutes would otherwise show up as a
    // short one.
    const auto value = static_cast<std::uint32_t>(std::min<long long>(micros, UINT32_MAX));
    // Copied in the machine's own byte order, which suits a pipe between processes of one program;
    // Collect() copies it back the same way.
    std::memcpy(record + 1, &value, sizeof value);
    [[maybe_unused]] const ssize_t ignored = ::write(1, record, sizeof record);
}

} // namespace

int RunPollingClient(const std::vector<std::string>& args)
{
    pcandis4::SetDaemonSocketPath(Option(args, "--socket"));
    W32N_SetWaitBound(static_cast<DWORD>(NumberOption(args, "--bound", 2000)));
    HANDLE adapter = INVALID_HANDLE_VALUE;
    while (!InputClosed()) {
        // Attempts to open are reported like calls, so the pool counts a failed open as a failed
        // call and a successful one towards WaitForOk(). Once open, the handle is kept even when
        // queries fail.
        if (adapter == INVALID_HANDLE_VALUE) {
            const auto start = Clock::now();
            adapter = W32N_OpenAdapter(kCard);
            Tell(adapter != INVALID_HANDLE_VALUE, start);
            continue;
        }
        for (std::uint32_t oid : kPolled) {
            std::uint8_t buffer[64] = {};
            // Passed by address along with the buffer, so it is set to the full size again for
            // each query.
            DWORD length = sizeof buffer;
            DWORD status = 0;
            const auto start = Clock::now();
            const DWORD carried = W32N_QueryOidSync(adapter, oid, buffer, &length, &status);
            Tell(carried == 0 && status == 0, start);
        }
    }
    if (adapter != INVALID_HANDLE_VALUE)
        W32N_CloseAdapter(adapter);
    return 0;
}

ClientPool::ClientPool(const std::string& socket, unsigned count, unsigned boundMs)
{
    for (unsigned i = 0; i < count; ++i) {
        m_clients.push_back(SpawnSelf({"poll-client", "--socket", socket, "--bound", std::to_string(boundMs)}, true));
        // The collector owns the read ends; a client's ends when the client does, dead or alive.
        m_outs.push_back(m_clients.back().out);
        m_clients.back().out = -1;
    }
    // Sized before the thread starts, since Collect() indexes these vectors and relies on their
    // length staying fixed.
    m_records.resize(count);
    m_mark.assign(count, 0);
    m_collector = std::thread([this] { Collect(); });
}

ClientPool::~ClientPool()
{
    Stop(std::chrono::seconds(10));
}

// Runs until every client's output has reached its end, with no other way to stop it; Stop()
// therefore ends the clients before it joins this thread.
void ClientPool::Collect()
{
    std::vector<pollfd> watched;
    for (int out : m_outs)
        watched.push_back({out, POLLIN, 0});
    // A read may stop in the middle of a record: 4096 bytes hold 819 records of 5 and one byte
    // more. That byte waits here, per client, for the next read.
    std::vector<std::string> partial(m_outs.size());
    std::size_t open = std::count_if(m_outs.begin(), m_outs.end(), [](int fd) { return fd >= 0; });
    while (open > 0) {
        if (::poll(watched.data(), watched.size(), -1) <= 0)
            continue;
        for (std::size_t i = 0; i < watched.size(); ++i) {
            if (watched[i].fd < 0 || !watched[i].revents)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(watched[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                // poll() skips entries with a negative descriptor. The descriptor itself stays
                // open in m_outs until Stop() closes it.
                watched[i].fd = -1;
                --open;
                continue;
            }
            partial[i].append(buffer, static_cast<std::size_t>(got));
            // Taken after the read, so the mutex is not held while waiting for a client.
            std::lock_guard lock(m_mutex);
            std::size_t at = 0;
            for (; at + kRecordBytes <= partial[i].size(); at += kRecordBytes) {
                CallRecord record;
                record.ok = partial[i][at] == 'o';
                std::memcpy(&record.micros, partial[i].data() + at + 1, sizeof record.micros);
                m_records[i].push_back(record);
            }
            partial[i].erase(0, at);
            m_arrived.notify_all();
        }
    }
}

// Remembers positions and removes nothing, so All() still returns the records from before the
// mark.
void ClientPool::Mark()
{
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_records.size(); ++i)
        m_mark[i] = m_records[i].size();
}

bool ClientPool::WaitForOk(unsigned calls, std::chrono::milliseconds bound)
{
    std::unique_lock lock(m_mutex);
    // Every client has to reach the number by itself; a fast one does not make up for a slow one.
    // With 8 clients and 200 calls that is at least 1600 successes since the mark. False means
    // that the time ran out first.
    return m_arrived.wait_for(lock, bound, [&] {
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            const auto ok = std::count_if(m_records[i].begin() + static_cast<std::ptrdiff_t>(m_mark[i]),
                                          m_records[i].end(), [](const CallRecord& r) { return r.ok; });
            if (ok < static_cast<std::ptrdiff_t>(calls))
                return false;
        }
        return true;
    });
}

std::vector<CallRecord> ClientPool::SinceMark()
{
    std::lock_guard lock(m_mutex);
    std::vector<CallRecord> all;
    for (std::size_t i = 0; i < m_records.size(); ++i)
        all.insert(all.end(), m_records[i].begin() + static_cast<std::ptrdiff_t>(m_mark[i]), m_records[i].end());
    return all;
}

std::vector<CallRecord> ClientPool::All()
{
    std::lock_guard lock(m_mutex);
    std::vector<CallRecord> all;
    for (const auto& one : m_records)
        all.insert(all.end(), one.begin(), one.end());
    return all;
}

bool ClientPool::Stop(std::chrono::milliseconds bound)
{
    bool ended = true;
    // All inputs are closed before the first wait, so the clients wind down side by side and not
    // one after another.
    for (Child& client : m_clients) {
        if (client.in >= 0)
            ::close(client.in);
        client.in = -1;
    }
    // The bound applies to each client in turn. ReapWithin() stands before `&& ended`, so the
    // remaining clients are still reaped after one has failed.
    for (Child& client : m_clients)
        if (client.pid > 0)
            ended = ReapWithin(client, bound).has_value() && ended;
    if (m_collector.joinable())
        m_collector.join();
    // Closed only after the join: the collector might otherwise poll a descriptor number that has
    // been given to another file. The -1 keeps a second Stop(), as from the destructor, from
    // closing it again.
    for (int& out : m_outs) {
        if (out >= 0)
            ::close(out);
        out = -1;
    }
    return ended;
}

} // namespace reliability

#include "RecordingMiniport.h"

#include "driver/base/QueryAnswer.h"

#include <algorithm>

namespace testing_support {

void RecordingMiniport::Answer(std::uint32_t oid, std::vector<std::uint8_t> value)
{
    std::lock_guard lock(m_mutex);
    m_answers[oid] = std::move(value);
}

void RecordingMiniport::Reply(std::uint32_t oid, driver::MiniportReply reply)
{
    std::lock_guard lock(m_mutex);
    m_replies[oid] = std::move(reply);
}

void RecordingMiniport::Keep(std::uint32_t oid)
{
    std::lock_guard lock(m_mutex);
    m_keptOids.push_back(oid);
}

std::size_t RecordingMiniport::KeptCount() const
{
    std::lock_guard lock(m_mutex);
    return m_kept.size();
}

bool RecordingMiniport::CompleteKept(driver::MiniportReply reply)
{
    driver::Completion complete;
    {
        std::lock_guard lock(m_mutex);
        if (m_kept.empty())
            return false;
        complete = std::move(m_kept.front());
        m_kept.pop_front();
    }
    complete(std::move(reply));
    return true;
}

std::vector<driver::MiniportRequest> RecordingMiniport::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void RecordingMiniport::Request(const driver::MiniportRequest& request, driver::Completion complete)
{
    driver::MiniportReply reply;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        if (std::find(m_keptOids.begin(), m_keptOids.end(), request.oid) != m_keptOids.end()) {
            m_kept.push_back(std::move(complete));
            return;
        }
        if (auto it = m_replies.find(request.oid); it != m_replies.end())
            reply = it->second;
        else if (auto at = m_answers.find(request.oid); at != m_answers.end())
            reply = driver::AnswerQuery(request, at->second);
        else
            reply = driver::NotSupported();
    }
    complete(std::move(reply));
}

} // namespace testing_support

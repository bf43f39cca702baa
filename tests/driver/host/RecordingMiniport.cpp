#include "RecordingMiniport.h"

#include "driver/host/QueryAnswer.h"

#include <algorithm>

namespace testing_support {

void RecordingMiniport::Answer(std::uint32_t oid, std::vector<std::uint8_t> value)
{
    std::lock_guard lock(mutex_);
    answers_[oid] = std::move(value);
}

void RecordingMiniport::Reply(std::uint32_t oid, driver::MiniportReply reply)
{
    std::lock_guard lock(mutex_);
    replies_[oid] = std::move(reply);
}

void RecordingMiniport::Keep(std::uint32_t oid)
{
    std::lock_guard lock(mutex_);
    m_keptOids.push_back(oid);
}

std::size_t RecordingMiniport::KeptCount() const
{
    std::lock_guard lock(mutex_);
    return kept_.size();
}

bool RecordingMiniport::CompleteKept(driver::MiniportReply reply)
{
    driver::Completion complete;
    {
        std::lock_guard lock(mutex_);
        if (kept_.empty())
            return false;
        complete = std::move(kept_.front());
        kept_.pop_front();
    }
    complete(std::move(reply));
    return true;
}

std::vector<driver::MiniportRequest> RecordingMiniport::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

void RecordingMiniport::Request(const driver::MiniportRequest& request, driver::Completion complete)
{
    driver::MiniportReply reply;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (std::find(m_keptOids.begin(), m_keptOids.end(), request.oid) != m_keptOids.end()) {
            kept_.push_back(std::move(complete));
            return;
        }
        if (auto it = replies_.find(request.oid); it != replies_.end())
            reply = it->second;
        else if (auto at = answers_.find(request.oid); at != answers_.end())
            reply = driver::AnswerQuery(request, at->second);
        else
            reply = driver::NotSupported();
    }
    complete(std::move(reply));
}

} // namespace testing_support

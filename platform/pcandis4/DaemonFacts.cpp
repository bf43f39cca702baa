#include "platform/pcandis4/DaemonFacts.h"

#include "platform/pcandis4/CallNow.h"
#include "platform/pcandis4/Frames.h"
#include "platform/win/IpHelper.h"

#include <mutex>
#include <vector>

namespace pcandis4 {

namespace {

struct Learned {
    std::mutex mutex;
    std::vector<std::u16string> names;
};

Learned& TheLearned()
{
    static Learned learned;
    return learned;
}

void ForgetLocked(Learned& learned)
{
    for (const std::u16string& name : learned.names)
        win::UnregisterCardInterface(CString(name));
    learned.names.clear();
}

} // namespace

void LearnDaemonCards(ClientTransport& daemon)
{
    Call call;
    call.op = Op::GetCardInterfaces;
    const Reply reply = CallNow(daemon, std::move(call));
    const base::Result<std::vector<CardInterface>> cards = reply.result == 0
        ? DecodeCardInterfaces(reply.data)
        : base::Error::Plain("the daemon has no card list");
    Learned& learned = TheLearned();
    std::lock_guard lock(learned.mutex);
    ForgetLocked(learned);
    if (!cards.ok())
        return;
    for (const CardInterface& card : cards.value()) {
        win::RegisterCardInterface(CString(card.bindingName), card.ipv4, card.mac,
                                   static_cast<win::CardDriver>(card.driver));
        learned.names.push_back(card.bindingName);
    }
}

void ForgetDaemonCards()
{
    Learned& learned = TheLearned();
    std::lock_guard lock(learned.mutex);
    ForgetLocked(learned);
}

} // namespace pcandis4

namespace pcandis4 {

std::optional<std::string> AskDaemonStorePath(ClientTransport& daemon)
{
    Call call;
    call.op = Op::GetStorePath;
    const Reply reply = CallNow(daemon, std::move(call));
    if (reply.result != 0)
        return std::nullopt;
    base::Result<std::string> path = DecodeStorePath(reply.data);
    if (!path.ok())
        return std::nullopt;
    return path.value();
}

} // namespace pcandis4

// Device-change broadcasts: the header as a receiver reads it, and listeners that come and go while a
// broadcast runs.
#include "platform/win/DeviceNotify.h"

#include "platform/ndis/ByteOrder.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

// Subscribes listeners to device-change broadcasts, sends broadcasts and checks what arrives. Each
// callback hands the raw header to Read, which decodes it into a Received, and Listener keeps
// these in order of arrival. A Listener's lifetime is its subscription, so tests control who hears
// a broadcast by creating and destroying objects, also from inside a running callback.
struct Received {
    UINT event = 0;
    std::uint32_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t reserved = 0xFFFFFFFF;
    std::u16string name;
};

// Reads the header the way the main dialog does: the size field first, then within it.
Received Read(UINT event, const void* header)
{
    Received r;
    r.event = event;
    // Only the 12 bytes of the fixed header are viewed until the size field has been read; the
    // second span then covers the whole record.
    std::span<const std::uint8_t> head(static_cast<const std::uint8_t*>(header), 12);
    r.size = ndis::get_le32(head, 0);
    std::span<const std::uint8_t> all(static_cast<const std::uint8_t*>(header), r.size);
    r.type = ndis::get_le32(all, 4);
    r.reserved = ndis::get_le32(all, 8);
    // The name starts after the header, in two-byte units, and ends at a zero unit or at the end
    // of the record. Testing at + 1 keeps a lone last byte from being read as a unit. For "SDW1:"
    // the units sit at 12 to 20 and the zero at 22.
    for (std::size_t at = 12; at + 1 < all.size() && ndis::get_le16(all, at) != 0; at += 2)
        r.name += static_cast<char16_t>(ndis::get_le16(all, at));
    return r;
}

class Listener {
public:
    // The callback holds this, which is why copying is deleted: a copy would share the token and
    // unsubscribe it twice. The broadcast is recorded before extra runs.
    explicit Listener(const win::DeviceListener& extra = {})
        : m_token(win::SubscribeDeviceChanges([this, extra](UINT event, const void* header) {
              received.push_back(Read(event, header));
              if (extra)
                  extra(event, header);
          }))
    {}
    ~Listener() { win::UnsubscribeDeviceChanges(m_token); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    int Token() const { return m_token; }

    // Must stay declared before m_token: members are built in this order, and the subscription
    // made for m_token has a callback that writes here.
    std::vector<Received> received;

private:
    int m_token;
};

TEST(DeviceNotify, PortBroadcastCarriesSizeTypeAndZeroTerminatedName)
{
    Listener listener;
    win::BroadcastPortDeviceChange(DBT_DEVICEREMOVECOMPLETE, CString(u"SDW1:"));
    ASSERT_EQ(listener.received.size(), 1u);
    const Received& r = listener.received[0];
    EXPECT_EQ(r.event, DBT_DEVICEREMOVECOMPLETE);
    // 12 header bytes plus five characters and the terminator at two bytes each, 24 in all.
    EXPECT_EQ(r.size, 12u + 6u * 2u);
    EXPECT_EQ(r.type, DBT_DEVTYP_PORT);
    EXPECT_EQ(r.reserved, 0u);
    EXPECT_EQ(r.name, u"SDW1:");
}

TEST(DeviceNotify, OtherDeviceTypeHasTheBareHeader)
{
    Listener listener;
    win::BroadcastDeviceChange(DBT_DEVICEARRIVAL, 5);
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(listener.received[0].event, DBT_DEVICEARRIVAL);
    EXPECT_EQ(listener.received[0].size, 12u);
    EXPECT_EQ(listener.received[0].type, 5u);
}

TEST(DeviceNotify, EveryListenerHearsEachBroadcastUntilItUnsubscribes)
{
    Listener first;
    auto second = std::make_unique<Listener>();
    EXPECT_NE(first.Token(), second->Token());
    win::BroadcastPortDeviceChange(DBT_DEVICEARRIVAL, CString(u"COM1:"));
    EXPECT_EQ(second->received.size(), 1u);
    // Destroying the object unsubscribes it, so COM2: reaches only the first listener, whose count
    // becomes 2.
    second.reset();
    win::BroadcastPortDeviceChange(DBT_DEVICEARRIVAL, CString(u"COM2:"));
    ASSERT_EQ(first.received.size(), 2u);
    EXPECT_EQ(first.received[1].name, u"COM2:");
    win::UnsubscribeDeviceChanges(-42); // unknown tokens are ignored
}

TEST(DeviceNotify, ListenerMayUnsubscribeItselfAndOthersDuringABroadcast)
{
    int laterToken = 0;
    int laterCalls = 0;
    int selfToken = 0;
    int selfCalls = 0;
    // The lambda holds the token variables by reference, so it sees the values assigned after it
    // was created; both are set before the first broadcast.
    selfToken = win::SubscribeDeviceChanges([&](UINT, const void*) {
        ++selfCalls;
        win::UnsubscribeDeviceChanges(selfToken);
        // The later listener has not had its turn yet. laterCalls staying 0 shows that a removal
        // counts for the broadcast already running, not just for the next.
        win::UnsubscribeDeviceChanges(laterToken);
    });
    laterToken = win::SubscribeDeviceChanges([&](UINT, const void*) { ++laterCalls; });
    win::BroadcastPortDeviceChange(DBT_DEVICEREMOVECOMPLETE, CString(u"SDW1:"));
    win::BroadcastPortDeviceChange(DBT_DEVICEREMOVECOMPLETE, CString(u"SDW1:"));
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 0);
}

TEST(DeviceNotify, ListenerAddedDuringABroadcastHearsOnlyTheNextOne)
{
    // Declared before adder so that it outlives it: adder's callback refers to this pointer.
    std::unique_ptr<Listener> added;
    Listener adder([&](UINT, const void*) {
        // Without this test the second broadcast would replace the listener and lose what it had
        // received.
        if (!added)
            added = std::make_unique<Listener>();
    });
    win::BroadcastDeviceChange(DBT_DEVICEARRIVAL, 5);
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->received.empty());
    win::BroadcastDeviceChange(DBT_DEVICEARRIVAL, 5);
    EXPECT_EQ(added->received.size(), 1u);
}

} // namespace

/*
 * Checks that device change broadcasts reach top-level dialogs, and not a child page, for as long
 * as a relay object lives. The watcher dialog turns each message into a Seen record, which the
 * tests compare with what was sent. A broadcast from the test's own thread needs no turn of the
 * loop, while one from another thread waits until the loop runs.
 */
#include "TestTemplates.h"

#include "platform/framework/DeviceChangeRelay.h"
#include "platform/ndis/ByteOrder.h"

#include <cstring>
#include <thread>

namespace fwtest {
namespace {

struct Seen {
    UINT event;
    DWORD type;
    // Filled for port records only and empty for the other types.
    std::u16string name;
    bool operator==(const Seen&) const = default;
};

class CDeviceWatcher : public CDialog {
public:
    explicit CDeviceWatcher(UINT templateId) : CDialog(templateId) {}
    std::vector<Seen> seen;

protected:
    afx_msg LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(lParam);
        // The common header is three 32-bit fields: the size at 0, the type at 4 and a reserved
        // one at 8. It can be read before the type is known.
        std::span<const std::uint8_t> header(bytes, 12);
        Seen s{static_cast<UINT>(wParam), ndis::get_le32(header, 4), {}};
        if (s.type == DBT_DEVTYP_PORT) {
            std::size_t size = ndis::get_le32(header, 0);
            // The port name follows the header as little-endian UTF-16, up to a zero. For "COM3:"
            // the characters take bytes 12 to 21. The bound at + 1 < size keeps both bytes of a
            // pair inside the record even if the zero is absent.
            for (std::size_t at = 12; at + 1 < size; at += 2) {
                char16_t c = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
                if (c == 0)
                    break;
                s.name += c;
            }
        }
        seen.push_back(s);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDeviceWatcher, CDialog)
ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChange)
END_MESSAGE_MAP()

using DeviceChangeTest = FrameworkTest;

TEST_F(DeviceChangeTest, TopLevelWindowsReceiveTheBroadcastWhileTheRelayLives)
{
    CDeviceWatcher main(kCaptionOkDialog);
    CDeviceWatcher other(kPlainDialog);
    CDeviceWatcher page(kPageOne);
    ASSERT_TRUE(main.Create(kCaptionOkDialog));
    ASSERT_TRUE(other.Create(kPlainDialog));
    // The page has main as its parent, so it is no top-level window and must receive nothing.
    ASSERT_TRUE(page.Create(kPageOne, &main));
    {
        // The relay's scope ends before the COM4: broadcast, which is why that one is absent from
        // the expected list.
        fw::DeviceChangeRelay relay;
        win::BroadcastPortDeviceChange(DBT_DEVICEREMOVECOMPLETE, u"COM3:");
        win::BroadcastDeviceChange(DBT_DEVICEARRIVAL, 5);
    }
    win::BroadcastPortDeviceChange(DBT_DEVICEARRIVAL, u"COM4:");
    std::vector<Seen> expected{{DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_PORT, u"COM3:"}, {DBT_DEVICEARRIVAL, 5, u""}};
    EXPECT_EQ(main.seen, expected);
    EXPECT_EQ(other.seen, expected);
    EXPECT_TRUE(page.seen.empty());
}

TEST_F(DeviceChangeTest, ABroadcastFromAnotherThreadArrivesThroughTheLoop)
{
    CDeviceWatcher main(kCaptionOkDialog);
    ASSERT_TRUE(main.Create(kCaptionOkDialog));
    fw::DeviceChangeRelay relay;
    std::thread host([] { win::BroadcastPortDeviceChange(DBT_DEVICEREMOVECOMPLETE, u"SDW1:"); });
    host.join();
    // The sending thread has finished, yet nothing has arrived: the handler did not run on that
    // thread.
    EXPECT_TRUE(main.seen.empty());
    // One turn of the loop delivers the waiting message on the thread that owns the dialog.
    loop.Advance(0);
    EXPECT_EQ(main.seen, (std::vector<Seen>{{DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_PORT, u"SDW1:"}}));
}

} // namespace
} // namespace fwtest

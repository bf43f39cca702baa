// Replies from the card's driver and values in the driver-parameter store come from outside the
// process: whatever their bytes and length, the adapter's operations must read them without touching
// memory outside their buffers.
//
// Input: byte 0 chooses what is fed (an operation whose reply is the rest, or a stored value), byte 1
// holds flags (bit 0: the driver fails the request; bit 1: the stored value is REG_BINARY), the rest is
// the reply or the value.
#include "driver/Miniport.h"
#include "fuzz/support/AdapterWorld.h"
#include "platform/ndis/DriverParameters.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/win/Registry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers every request with the bytes of the current input.
class EchoMiniport final : public driver::Miniport {
public:
    void Request(const driver::MiniportRequest& request, driver::Completion complete) override
    {
        driver::MiniportReply reply;
        reply.status = fail ? ndis::NDIS_STATUS_FAILURE : ndis::NDIS_STATUS_SUCCESS;
        if (request.type == ndis::NDIS_REQUEST_QUERY)
            reply.data = bytes;
        // The miniport may claim any count; the host and the channel must hold it to the buffer.
        reply.bytesDone = static_cast<std::uint32_t>(bytes.size());
        complete(std::move(reply));
    }
    std::vector<std::uint8_t> bytes;
    bool fail = false;
};

void ReadStored(const std::vector<std::uint8_t>& value, bool binary)
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, CWlanAdapter::PARAMETER_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                       nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueEx(key, ndis::parameter::SSID, 0, binary ? REG_BINARY : REG_SZ, value.data(),
                  static_cast<DWORD>(value.size()));
    RegCloseKey(key);
    CString text(u"before");
    fuzz::TheWorld<EchoMiniport>().adapter->ReadParameter(CString(ndis::parameter::SSID), &text, TRUE);
}

void RunOperation(CCardAdapter& a, unsigned which)
{
    int i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0, i6 = 0, i7 = 0, i8 = 0, i9 = 0, i10 = 0, i11 = 0, i12 = 0;
    std::uint64_t q1 = 0, q2 = 0;
    WORD w = 0;
    DWORD dw = 0;
    CString text;
    std::vector<BYTE> block(4096);
    NDIS_802_11_CONFIGURATION config{};
    switch (which) {
    case 0:
        a.GetSsid(&text);
        break;
    case 1:
        a.GetDesiredRate(&i1);
        break;
    case 2:
        a.GetSupportedRates(&i1);
        break;
    case 3:
        a.GetLinkState(&text, &i1);
        break;
    case 4:
        a.GetLinkSpeedText(&text);
        break;
    case 5:
        a.GetSignalStrength(&i1);
        break;
    case 6:
        a.GetBssidText(&text);
        break;
    case 7:
        a.GetMacAddressText(&text);
        break;
    case 8:
        a.GetApModeInfo(block.data());
        break;
    case 9:
        a.GetLinkQuality(&i1);
        break;
    case 10:
        a.GetConnectStatus(&i1);
        break;
    case 11:
        a.GetBssid(block.data());
        break;
    case 12:
        a.GetNetworkType(&i1);
        break;
    case 13:
        a.GetBssidList(block.data());
        break;
    case 14:
        a.GetAuthMode(&i1);
        break;
    case 15:
        a.IsWepEnabled(&i1);
        break;
    case 16:
        a.ReadKeyBlock(CString(u"00112233445566778899aabbccddeeff"), 16, &text);
        break;
    case 17:
        a.ReadIndexedRecord(3, block.data());
        break;
    case 18:
        a.GetOptionFlags(&i1, &i2);
        break;
    case 19:
        a.GetChannel(&config, &i1);
        break;
    case 20:
        a.GetPowerMode(&i1);
        break;
    case 21:
        a.GetRxAntenna(&i1);
        break;
    case 22:
        a.GetTrafficStatistics(&q1, &q2, &i1, &i2, &i3, &i4, &i5);
        break;
    case 23:
        a.GetWlanCounters(&i1, &i2, &i3, &i4, &i5, &i6, &i7, &i8, &i9, &i10, &i11, &i12);
        break;
    case 24:
        a.GetRxErrorCounts(&i1, &i2, &i3);
        break;
    case 25:
        a.ReadMCR(0x2F4, &dw);
        break;
    case 26:
        a.GetEepromSize(&w);
        break;
    case 27:
        a.ReadEeprom(19, &w);
        break;
    case 28:
        a.GetDriverVersionText(&text);
        break;
    case 29:
        a.ReadInfoBlock(block.data());
        break;
    default:
        break;
    }
}

constexpr unsigned kOperations = 30;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    auto& world = fuzz::TheWorld<EchoMiniport>();
    const unsigned which = data[0] % (kOperations + 1);
    const std::uint8_t flags = data[1];
    std::vector<std::uint8_t> rest(data + 2, data + size);
    if (which == kOperations) {
        ReadStored(rest, (flags & 2) != 0);
        return 0;
    }
    world.card->bytes = std::move(rest);
    world.card->fail = (flags & 1) != 0;
    RunOperation(*world.adapter, which);
    return 0;
}

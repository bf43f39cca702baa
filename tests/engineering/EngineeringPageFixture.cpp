/*
 * Answers a scripted card's register requests from one shared register file and drives the page
 * under test through its controls. The constructor fills the file and hooks one handler to each of
 * three OIDs; a page's requests then reach these handlers, which check the length before they read
 * or write the file. A register read takes two requests: a set with operation 1, which changes
 * nothing here, then a query whose reply carries the value. Open must come before Type, Click and
 * Text, since these act on the page it stores in shown.
 */
#include "EngineeringPageFixture.h"

#include "platform/framework/Automation.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/Oids.h"
#include "resources/Resources.h"

namespace test {
namespace {

constexpr std::uint8_t kReadOperation = 1;
constexpr std::uint8_t kEepromSizeTarget = 0;

driver::MiniportReply Success(Bytes data = {})
{
    driver::MiniportReply reply;
    reply.status = ndis::NDIS_STATUS_SUCCESS;
    reply.bytesDone = static_cast<std::uint32_t>(data.size());
    reply.data = std::move(data);
    return reply;
}

// Reports the whole buffer as taken and returns no data, for a real write and for a set that only
// announces a read.
driver::MiniportReply SetDone(const driver::MiniportRequest& request)
{
    driver::MiniportReply reply = Success();
    reply.bytesDone = request.bufferLength;
    return reply;
}

// op, index, value
driver::MiniportReply ServeBbcr(RegisterFile& file, const driver::MiniportRequest& request)
{
    Bytes data = request.data;
    if (data.size() != 3)
        return driver::MiniportReply{ndis::NDIS_STATUS_INVALID_LENGTH, {}, 0, 3};
    if (request.type == ndis::NDIS_REQUEST_SET) {
        if (data[0] != kReadOperation)
            file.bbcr[data[1]] = data[2];
        return SetDone(request);
    }
    // The index is one byte, so it cannot leave the 256 entries of bbcr.
    data[2] = file.bbcr[data[1]];
    return Success(data);
}

// op, 3 zero, u32 address, u32 value
driver::MiniportReply ServeMcr(RegisterFile& file, const driver::MiniportRequest& request)
{
    Bytes data = request.data;
    if (data.size() != 12)
        return driver::MiniportReply{ndis::NDIS_STATUS_INVALID_LENGTH, {}, 0, 12};
    std::uint32_t const address = ndis::get_le32(data, 4);
    if (request.type == ndis::NDIS_REQUEST_SET) {
        if (data[0] != kReadOperation)
            file.mcr[address] = ndis::get_le32(data, 8);
        return SetDone(request);
    }
    // The map holds only addresses that were written or preset by a test; another address answers
    // with its computed initial value and is not added.
    auto const found = file.mcr.find(address);
    ndis::put_le32(data, 8, found != file.mcr.end() ? found->second : InitialMcr(address));
    return Success(data);
}

// op, target (0 size, 1 word), index, 0, u16 data
driver::MiniportReply ServeEeprom(RegisterFile& file, const driver::MiniportRequest& request)
{
    Bytes data = request.data;
    if (data.size() != 6)
        return driver::MiniportReply{ndis::NDIS_STATUS_INVALID_LENGTH, {}, 0, 6};
    std::size_t const index = data[2];
    if (request.type == ndis::NDIS_REQUEST_SET) {
        if (data[0] != kReadOperation) {
            std::uint16_t const value = ndis::get_le16(data, 4);
            if (index < file.eeprom.size())
                file.eeprom[index] = value;
            // The write is logged even when the index lies past the end of eeprom and no word was
            // stored.
            file.eepromWrites.emplace_back(static_cast<int>(index), value);
        }
        return SetDone(request);
    }
    // Target 0 asks for the size and ignores the index; a word past the end reads as 0xFFFF.
    std::uint16_t const value = data[1] == kEepromSizeTarget ? file.eepromBytes
        : index < file.eeprom.size()                         ? file.eeprom[index]
                                                             : std::uint16_t{0xFFFF};
    ndis::put_le16(data, 4, value);
    return Success(data);
}

} // namespace

// As 7 is odd, the 256 indexes give 256 different values, so a read of the wrong register shows.
// Index 120 gives 843 mod 256 = 75, or 0x4b.
std::uint8_t InitialBbcr(int index)
{
    return static_cast<std::uint8_t>((7 * index + 3) & 0xFF);
}

std::uint32_t InitialMcr(std::uint32_t address)
{
    return 0x10000 + address;
}

std::uint16_t InitialEeprom(int index)
{
    return static_cast<std::uint16_t>(0xA000 + index);
}

std::vector<std::u16string> Lines(const CString& text)
{
    std::vector<std::u16string> lines;
    std::u16string_view rest = text.view();
    while (!rest.empty()) {
        std::size_t const end = rest.find(u"\r\n");
        lines.emplace_back(rest.substr(0, end));
        // The last piece has no line break. Going on would compute npos + 2, which wraps to 1, and
        // cut the text wrongly.
        if (end == std::u16string_view::npos)
            break;
        rest.remove_prefix(end + 2);
    }
    return lines;
}

std::u16string Upper(std::u16string text)
{
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return text;
}

EngineeringPageTest::EngineeringPageTest()
{
    resources::RegisterAll();
    for (int i = 0; i < 256; ++i)
        registers->bbcr[static_cast<std::size_t>(i)] = InitialBbcr(i);
    for (int i = 0; i < 256; ++i)
        registers->eeprom.push_back(InitialEeprom(i));
    ServeRegisters();
}

EngineeringPageTest::~EngineeringPageTest()
{
    sheet.DestroyWindow();
}

void EngineeringPageTest::ServeRegisters()
{
    // The handlers hold their own shared pointer, so the register file lives as long as they do,
    // even after the fixture's member is gone.
    auto file = registers;
    card->AnswerWith(ndis::OID_PRIV_BBCR, [file](const driver::MiniportRequest& r) { return ServeBbcr(*file, r); });
    card->AnswerWith(ndis::OID_PRIV_MCR, [file](const driver::MiniportRequest& r) { return ServeMcr(*file, r); });
    card->AnswerWith(ndis::OID_PRIV_EEPROM, [file](const driver::MiniportRequest& r) { return ServeEeprom(*file, r); });
}

void EngineeringPageTest::Open(CPropertyPage& page, CPageWiring& wiring, bool withAdapter)
{
    wiring.Attach(withAdapter ? adapter.get() : nullptr, nullptr);
    sheet.AddPage(&page);
    shown = &page;
    // A failed assertion leaves Open only, not the test that called it.
    ASSERT_TRUE(sheet.Create());
}

bool EngineeringPageTest::Type(int id, const char16_t* text)
{
    return fw::automation::TypeText(shown, id, CString(text));
}

bool EngineeringPageTest::Click(int id)
{
    return fw::automation::Click(shown, id);
}

CString EngineeringPageTest::Text(int id)
{
    return fw::automation::Control(shown, id).text;
}

// Includes the sets that announce a read, so a test tells reads from writes by the first data
// byte.
std::vector<RecordedRequest> EngineeringPageTest::Sets(std::uint32_t oid) const
{
    std::vector<RecordedRequest> sets;
    for (const RecordedRequest& request : card->Requests(oid)) {
        if (request.IsSet())
            sets.push_back(request);
    }
    return sets;
}

std::vector<RecordedRequest> EngineeringPageTest::Queries(std::uint32_t oid) const
{
    std::vector<RecordedRequest> queries;
    for (const RecordedRequest& request : card->Requests(oid)) {
        if (request.IsQuery())
            queries.push_back(request);
    }
    return queries;
}

} // namespace test

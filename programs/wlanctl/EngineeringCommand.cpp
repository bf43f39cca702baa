// bbcr, mcr and eeprom: the engineering pages' reads, and the EEPROM page's load from a word file, with
// the pages' parsing, limits and messages.
#include "programs/wlanctl/Command.h"

#include "adapter/EepromOperations.h"
#include "platform/base/HexNumber.h"
#include "platform/win/Prompt.h"
#include "programs/wlanctl/Writers.h"

#include <array>
#include <charconv>

namespace wlanctl {

namespace {

constexpr int kBbcrRegisters = 128;
constexpr DWORD kMcrEnd = 0x500;
constexpr DWORD kMcrStep = 4;

Record RegisterRecord(const char* addressName, std::int64_t address, std::int64_t value, const char16_t* hex)
{
    return Record{
        {addressName, addressName == std::string_view("index") ? "Index" : "Address", address},
        {"value", "Value", value},
        {"hex", "Hex", FormatString(hex, static_cast<DWORD>(value)).ToUtf8()},
    };
}

void WriteRegisters(CommandContext& context, const char* listName, std::vector<Record> records)
{
    Report report;
    report.list = true;
    report.listName = listName;
    report.records = std::move(records);
    WriteReport(context.invocation.format, report, context.out);
}

// The register page takes its index as a whole decimal number, of which the card sees the low 8 bits.
std::optional<int> DecimalIndex(const std::string& text)
{
    int value = 0;
    const char* const end = text.data() + text.size();
    const char* begin = text.data();
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    if (begin == end || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

bool ReadBbcr(CCardAdapter& adapter, int index, std::vector<Record>& records, std::string& error)
{
    win::PromptRecorder messages;
    BYTE value = 0;
    // Only the low 8 bits reach the card, so index 256 is register 0.
    if (!adapter.ReadBBCR(static_cast<BYTE>(index), &value)) {
        messages.texts.push_back(adapter::READ_FAILED);
        error = WithMessages("bbcr " + std::to_string(index), messages.texts);
        return false;
    }
    records.push_back(RegisterRecord("index", static_cast<BYTE>(index), value, u"%02x"));
    return true;
}

bool ReadMcr(CCardAdapter& adapter, DWORD address, std::vector<Record>& records, std::string& error)
{
    DWORD value = 0;
    if (!adapter.ReadMCR(address, &value)) {
        error = "mcr " + FormatString(u"%04x", address).ToUtf8() + ": " + CString(adapter::READ_FAILED).ToUtf8();
        return false;
    }
    records.push_back(RegisterRecord("address", address, value, u"%08x"));
    return true;
}

} // namespace

static Outcome RunBbcr(CommandContext& context)
{
    const auto& args = context.invocation.arguments;
    std::vector<Record> records;
    std::string error;
    if (!args.empty()) {
        const std::optional<int> index = DecimalIndex(args[0]);
        if (!index)
            return Outcome{kExitUsage, "bbcr: \"" + args[0] + "\" is not a whole decimal number"};
        if (!ReadBbcr(context.session.Adapter(), *index, records, error))
            return Failed(error);
    } else {
        for (int index = 0; index < kBbcrRegisters; ++index)
            if (!ReadBbcr(context.session.Adapter(), index, records, error))
                return Failed(error);
    }
    WriteRegisters(context, "registers", std::move(records));
    return {};
}

static Outcome RunMcr(CommandContext& context)
{
    const auto& args = context.invocation.arguments;
    std::vector<Record> records;
    std::string error;
    if (!args.empty()) {
        const DWORD address = base::ParseHexNumber(CString::FromUtf8(args[0]).view());
        if (!ReadMcr(context.session.Adapter(), address, records, error))
            return Failed(error);
    } else {
        for (DWORD address = 0; address < kMcrEnd; address += kMcrStep)
            if (!ReadMcr(context.session.Adapter(), address, records, error))
                return Failed(error);
    }
    WriteRegisters(context, "registers", std::move(records));
    return {};
}

namespace {

Outcome DumpEeprom(CommandContext& context)
{
    CCardAdapter& adapter = context.session.Adapter();
    win::PromptRecorder messages;
    const int words = adapter::QueryEepromWordCount(adapter);
    if (words < 0)
        return Failed(WithMessages("eeprom", messages.texts));
    std::vector<Record> records;
    for (int i = 0; i < words; ++i) {
        WORD value = 0;
        if (!adapter.ReadEeprom(static_cast<BYTE>(i), &value))
            return Failed("eeprom word " + std::to_string(i) + ": " + CString(adapter::READ_FAILED).ToUtf8());
        records.push_back(RegisterRecord("index", i, value, u"%04x"));
    }
    WriteRegisters(context, "words", std::move(records));
    return {};
}

// A size error or a file longer than the EEPROM is said on standard error but the words before it are
// written, as the page writes them.
Outcome LoadEeprom(CommandContext& context)
{
    const std::string& path = context.invocation.arguments[1];
    std::array<WORD, adapter::WORD_BUFFER_ENTRIES> buffer{};
    win::PromptRecorder messages;
    int count = 0;
    if (!adapter::LoadWordsFromFile(CString::FromUtf8(path), buffer, &count))
        return Failed(WithMessages("eeprom load", messages.texts));
    if (count == 0)
        return Failed(WithMessages("eeprom load: " + path + " holds no word", messages.texts));
    const BOOL written = adapter::WriteLoadedWords(context.session.Adapter(), buffer, count);
    if (!written)
        return Failed(WithMessages("eeprom load", messages.texts));
    for (const CString& message : messages.texts)
        context.notes << "wlanctl: eeprom load: " << message.ToUtf8() << '\n';
    return {};
}

} // namespace

static Outcome RunEeprom(CommandContext& context)
{
    if (context.invocation.arguments[0] == "dump")
        return DumpEeprom(context);
    return LoadEeprom(context);
}

namespace {

std::optional<std::string> CheckEeprom(const Invocation& invocation)
{
    const auto& args = invocation.arguments;
    if ((args[0] == "dump" && args.size() == 1) || (args[0] == "load" && args.size() == 2))
        return std::nullopt;
    return "eeprom takes \"dump\" or \"load FILE\"";
}

} // namespace

extern const Command kBbcrCommand{
    .name = "bbcr",
    .help = "Read a baseband register (decimal index), or all 128",
    .options = {Words("index", 0, 1, "register index, decimal")},
    .run = RunBbcr,
};

extern const Command kMcrCommand{
    .name = "mcr",
    .help = "Read a MAC register (hexadecimal address), or 0x000 to 0x4fc",
    .options = {Words("address", 0, 1, "register address, hexadecimal")},
    .run = RunMcr,
};

extern const Command kEepromCommand{
    .name = "eeprom",
    .help = "Dump the EEPROM, or write it from a file of hex words",
    .options = {Words("action", 1, 2, "dump, or load FILE")},
    .check = CheckEeprom,
    .run = RunEeprom,
};

} // namespace wlanctl

// radio and power: the Radio page's software switch and power-saving choice, stored where the page
// stores them.
#include "programs/wlanctl/Commands.h"

#include "programs/wlanctl/Writers.h"

#include <array>
#include <string_view>

namespace wlanctl {

namespace {

const CString kRadioOn(u"RadioOn");
const CString kPowerMode(u"PowerMode");

// The power-saving list's entries, by the index the page stores.
constexpr std::array<std::string_view, 3> kPowerModes = {"off", "max", "fast"};

std::string ReadStored(CCardAdapter& adapter, const CString& name)
{
    CString value;
    if (!adapter.ReadParameter(name, &value, FALSE))
        return {};
    return value.ToUtf8();
}

void ShowStored(CommandContext& context, Record record)
{
    WriteReport(context.invocation.format, SingleReport(std::move(record)), context.out);
}

} // namespace

// Off stores the choice before switching, on switches first: the order the page keeps.
Outcome RunRadio(CommandContext& context)
{
    CCardAdapter& adapter = context.session.Adapter();
    const auto& args = context.invocation.arguments;
    if (args.empty()) {
        const bool on = ReadStored(adapter, kRadioOn) == "1";
        ShowStored(context, Record{{"radio", "Radio", std::string(on ? "on" : "off")}});
        return {};
    }
    if (args[0] == "off") {
        adapter.WriteParameter(kRadioOn, CString(u"0"), FALSE);
        if (!adapter.SetRadioState(0))
            return Failed("the card did not switch its radio off");
        return {};
    }
    if (!adapter.SetRadioState(1))
        return Failed("the card did not switch its radio on");
    adapter.WriteParameter(kRadioOn, CString(u"1"), FALSE);
    return {};
}

// The page only stores the choice, which the driver applies when it starts; nothing is sent to the card.
Outcome RunPower(CommandContext& context)
{
    CCardAdapter& adapter = context.session.Adapter();
    const auto& args = context.invocation.arguments;
    if (args.empty()) {
        const std::string stored = ReadStored(adapter, kPowerMode);
        Value mode;
        if (stored.size() == 1 && stored[0] >= '0' && stored[0] <= '2')
            mode = std::string(kPowerModes[static_cast<std::size_t>(stored[0] - '0')]);
        ShowStored(context, Record{{"power", "Power Saving", mode}});
        return {};
    }
    for (std::size_t index = 0; index < kPowerModes.size(); ++index) {
        if (kPowerModes[index] == args[0])
            adapter.WriteParameter(kPowerMode, FormatString(u"%d", static_cast<int>(index)), FALSE);
    }
    return {};
}

} // namespace wlanctl

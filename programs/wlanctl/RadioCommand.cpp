// radio and power: the Radio page's software switch and power-saving choice, read and changed as the page
// does (readings/RadioSettings.h): the stored values on the card's own driver, the card's state on a
// kernel's card.
#include "programs/wlanctl/Command.h"

#include "platform/ndis/DriverParameters.h"
#include "programs/wlanctl/Writers.h"
#include "readings/RadioSettings.h"

#include <array>
#include <string_view>

namespace wlanctl {

namespace {

const CString kRadioOn(ndis::parameter::RADIO_ON);

// The power-saving list's entries, by the index the page stores.
constexpr std::array<std::string_view, 3> kPowerModes = {"off", "max", "fast"};

void ShowSettings(CommandContext& context, Record record)
{
    WriteReport(context.invocation.format, SingleReport(std::move(record)), context.out);
}

} // namespace

// Off stores the choice before switching, on switches first: the order the page keeps.
static Outcome RunRadio(CommandContext& context)
{
    CCardAdapter& adapter = context.session.Adapter();
    const auto& args = context.invocation.arguments;
    if (args.empty()) {
        const bool on = readings::ReadRadioSettings(adapter).radioOn == 1;
        ShowSettings(context, Record{{"radio", "Radio", std::string(on ? "on" : "off")}});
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

// The card's own driver applies the stored choice when it starts; a kernel's card takes it at once, or
// the command fails.
static Outcome RunPower(CommandContext& context)
{
    CCardAdapter& adapter = context.session.Adapter();
    const auto& args = context.invocation.arguments;
    if (args.empty()) {
        const std::optional<int> index = readings::ReadRadioSettings(adapter).powerIndex;
        Value mode;
        if (index)
            mode = std::string(kPowerModes[static_cast<std::size_t>(*index)]);
        ShowSettings(context, Record{{"power", "Power Saving", mode}});
        return {};
    }
    for (std::size_t index = 0; index < kPowerModes.size(); ++index) {
        if (kPowerModes[index] == args[0] && !readings::ApplyPowerSaving(adapter, static_cast<int>(index)))
            return Failed("the card did not take power saving " + std::string(args[0]));
    }
    return {};
}

extern const Command kRadioCommand{
    .name = "radio",
    .help = "Show the stored radio switch, or switch the radio on or off",
    .options = {Words("state", 0, 1, "on or off", {"on", "off"})},
    .run = RunRadio,
};

extern const Command kPowerCommand{
    .name = "power",
    .help = "Show or store the power-saving mode",
    .options = {Words("mode", 0, 1, "off, fast or max", {"off", "fast", "max"})},
    .run = RunPower,
};

} // namespace wlanctl

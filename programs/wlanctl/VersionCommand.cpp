// version: the utility's and the driver's versions as the About page shows them.
#include "programs/wlanctl/Command.h"

#include "frontend/commandline/CommandLine.h"
#include "platform/win/Prompt.h"
#include "programs/wlanctl/Writers.h"
#include "readings/VersionReading.h"

namespace wlanctl {

static Outcome RunVersion(CommandContext& context)
{
    CCardAdapter& adapter = context.session.Adapter();
    CString driver;
    win::PromptRecorder messages;
    if (!readings::ReadDriverVersion(adapter, driver))
        return Failed(WithMessages("cannot read the driver version", messages.texts));
    const Record record{
        {"utility", "Utility", frontend::ProgramVersion()},
        {"driver", "Driver", driver.ToUtf8()},
    };
    WriteReport(context.invocation.format, SingleReport(record), context.out);
    return {};
}

extern const Command kVersionCommand{
    .name = "version",
    .help = "Show the utility's and the driver's versions",
    .run = RunVersion,
};

} // namespace wlanctl

// list: the bindings that answer an 802.11 query, as the main dialog finds the card among them.
#include "programs/wlanctl/Command.h"

#include "programs/wlanctl/Writers.h"

namespace wlanctl {

static Outcome RunList(CommandContext& context)
{
    Report report;
    report.list = true;
    report.listName = "adapters";
    for (const std::string& name : context.session.Bindings())
        report.records.push_back(Record{{"name", "Adapter", name}});
    WriteReport(context.invocation.format, report, context.out);
    return {};
}

extern const Command kListCommand{
    .name = "list",
    .help = "List the adapters that answer an 802.11 query",
    .run = RunList,
    .onAdapter = false,
};

} // namespace wlanctl

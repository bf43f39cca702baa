#include "programs/wlanctl/Run.h"

#include "programs/wlanctl/CardSession.h"
#include "programs/wlanctl/Commands.h"
#include "programs/wlanctl/Writers.h"

#include <map>

namespace wlanctl {

namespace {

using Command = Outcome (*)(CommandContext&);

const std::map<std::string, Command>& CommandTable()
{
    static const std::map<std::string, Command> table{
        {"status", RunStatus},   {"scan", RunScan}, {"stats", RunStats}, {"radio", RunRadio},   {"power", RunPower},
        {"version", RunVersion}, {"bbcr", RunBbcr}, {"mcr", RunMcr},     {"eeprom", RunEeprom}, {"metrics", RunMetrics},
    };
    return table;
}

Outcome ListAdapters(const CardSession& session, const Invocation& invocation, std::ostream& out)
{
    Report report;
    report.list = true;
    report.listName = "adapters";
    for (const std::string& name : session.Bindings())
        report.records.push_back(Record{{"name", "Adapter", name}});
    WriteReport(invocation.format, report, out);
    return {};
}

} // namespace

Outcome Run(const Invocation& invocation, std::ostream& out, std::ostream& notes, Pause& pause)
{
    std::string error;
    std::unique_ptr<CardSession> session = CardSession::Open(error);
    if (!session)
        return Outcome{kExitNoAdapter, error};
    if (invocation.command == "list")
        return ListAdapters(*session, invocation, out);
    const auto command = CommandTable().find(invocation.command);
    if (command == CommandTable().end())
        return Outcome{kExitUsage, "unknown command \"" + invocation.command + "\""};
    if (!session->Choose(invocation.adapterName, error))
        return Outcome{kExitNoAdapter, error};
    CommandContext context{*session, invocation, out, notes, pause};
    return command->second(context);
}

} // namespace wlanctl

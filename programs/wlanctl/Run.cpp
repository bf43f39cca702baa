#include "programs/wlanctl/Run.h"

#include "programs/wlanctl/Command.h"
#include "programs/wlanctl/Writers.h"

namespace wlanctl {

Outcome Run(const Invocation& invocation, std::ostream& out, std::ostream& notes, Pause& pause)
{
    std::string error;
    std::unique_ptr<readings::CardSession> session = readings::CardSession::Open(error);
    if (!session)
        return Outcome{kExitNoAdapter, error};
    const Command* command = FindCommand(invocation.command);
    if (command == nullptr)
        return Outcome{kExitUsage, "unknown command \"" + invocation.command + "\""};
    if (command->onAdapter && !session->Choose(invocation.adapterName, error))
        return Outcome{kExitNoAdapter, error};
    CommandContext context{*session, invocation, out, notes, pause};
    return command->run(context);
}

} // namespace wlanctl

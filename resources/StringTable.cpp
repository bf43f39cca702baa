// The string table. A list's items are the pieces before each line feed; the utility's version keeps
// its line feed, which ends the line of the static text that shows it.
#include "platform/framework/Resources.h"
#include "resources/StringTableIds.h"
#include "resources/UtilityVersion.h"

#include <string>

namespace resources {

void RegisterStringTable()
{
    fw::RegisterString(IDS_UTILITY_VERSION, std::u16string(UTILITY_VERSION) + u"\n");
    fw::RegisterString(IDS_NETWORK_TYPES, u"Infrastructure\nAd hoc\nAP Mode\n");
    fw::RegisterString(IDS_DESIRED_RATES, u"Automatic\n1 Mbps\n2 Mbps\n5.5 Mbps\n11 Mbps\n");
}

} // namespace resources

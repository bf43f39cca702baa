// The string table. A list's items are the pieces before each line feed; the utility's version keeps
// its line feed, which ends the line of the static text that shows it.
#include "platform/framework/Resources.h"

namespace resources {

void RegisterStringTable()
{
    fw::RegisterString(3, u"1.05.00.2005\n");
    fw::RegisterString(4, u"Infrastructure\nAd hoc\nAP Mode\n");
    fw::RegisterString(5, u"Automatic\n1 Mbps\n2 Mbps\n5.5 Mbps\n11 Mbps\n");
}

} // namespace resources

/*
 * Gathers the handlers of the six OID families into one table, sorted by OID, and finds a
 * request's handler in it by binary search. The table is built on the first lookup and never
 * changes afterwards, so the returned pointers stay valid.
 */
#include "driver/card/CardOids.h"

#include <algorithm>

namespace driver {

namespace {

std::vector<OidHandler> BuildTable()
{
    std::vector<OidHandler> table;
    AddLinkOids(table);
    AddSurveyOids(table);
    AddRadioOids(table);
    AddStatisticsOids(table);
    AddRegisterOids(table);
    AddDiagnosticOids(table);
    // The binary search in FindOidHandler relies on this order.
    std::sort(table.begin(), table.end(), [](const OidHandler& a, const OidHandler& b) { return a.oid < b.oid; });
    return table;
}

} // namespace

const OidHandler* FindOidHandler(std::uint32_t oid)
{
    static const std::vector<OidHandler> table = BuildTable();
    const auto it = std::lower_bound(table.begin(), table.end(), oid,
                                     [](const OidHandler& h, std::uint32_t value) { return h.oid < value; });
    return it != table.end() && it->oid == oid ? &*it : nullptr;
}

} // namespace driver

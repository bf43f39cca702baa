/*
 * Finds the table entry bound to a message. The search goes from the starting class up through its
 * bases, so a derived class's binding hides a base's.
 */
#include "platform/framework/MessageMap.h"

namespace fw {

namespace {

bool Matches(const MessageMapEntry& entry, UINT message, UINT code, UINT id)
{
    if (entry.message != message)
        return false;
    if (message != WM_COMMAND && message != WM_NOTIFY)
        return true;
    // Control identifiers travel in 16 bits.
    UINT first = entry.firstId & 0xFFFF;
    UINT last = entry.lastId & 0xFFFF;
    // A range from 100 to 102 accepts 101; a single control has equal ends.
    return entry.code == code && id >= first && id <= last;
}

} // namespace

const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT code, UINT id)
{
    id &= 0xFFFF;
    for (; map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->message != 0; ++entry) {
            if (Matches(*entry, message, code, id))
                return entry;
        }
    }
    return nullptr;
}

} // namespace fw

/*
 * Looks up published handlers by name and fills a form's published fields through the assign
 * function stored with each.
 */
#include "platform/forms/Publisher.h"

namespace forms {

TNotifyEvent Publisher::NotifyEvent(std::string_view name) const
{
    const auto found = m_notify.find(name);
    return found == m_notify.end() ? TNotifyEvent() : found->second;
}

TCloseEvent Publisher::CloseEvent(std::string_view name) const
{
    const auto found = m_close.find(name);
    return found == m_close.end() ? TCloseEvent() : found->second;
}

std::string Publisher::BindFields(const TComponent& owner) const
{
    for (const FieldSlot& slot : m_fields) {
        TComponent* component = owner.FindComponent(slot.name);
        if (!component)
            return "the form has no object " + slot.name;
        // Stops at the first fault, so fields bound before it stay filled; a component of the
        // wrong class leaves its own field null.
        if (!slot.assign(component))
            return slot.name + " is a " + component->ClassName() + ", not a " + slot.className;
    }
    return {};
}

} // namespace forms

/*
 * Keeps the ownership tree: a component joins its owner's list when constructed, and that list
 * deletes it.
 */
#include "platform/forms/TComponent.h"

namespace forms {

TComponent::TComponent(TComponent* owner) : m_owner(owner)
{
    if (owner)
        owner->m_components.emplace_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    while (!m_components.empty()) {
        // Taken off the list before its destructor runs, so a search of the owner cannot find it
        // half destroyed.
        std::unique_ptr<TComponent> last = std::move(m_components.back());
        m_components.pop_back();
    }
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        return nullptr;
    return m_components[static_cast<std::size_t>(index)].get();
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    // With duplicate names the first created wins.
    for (const auto& component : m_components) {
        if (component->Name() == name)
            return component.get();
    }
    return nullptr;
}

} // namespace forms

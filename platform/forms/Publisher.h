// A form class publishes its fields (the components its code uses) and its handlers by name, so that
// the form description can name them: "object Label1: TLabel" fills the field Label1, and
// "OnClick = BitBtn1Click" binds the handler BitBtn1Click.
#pragma once

#include "platform/forms/TComponent.h"
#include "platform/forms/Types.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Publisher {
public:
    template <typename T>
    void Field(std::string name, T*& slot)
    {
        m_fields.push_back({std::move(name), T::StaticClassName(), [&slot](TComponent* component) {
                                slot = dynamic_cast<T*>(component);
                                return slot != nullptr;
                            }});
    }

    template <typename F>
    void Event(std::string name, F* form, void (F::*handler)(TObject*))
    {
        m_notify[std::move(name)] = [form, handler](TObject* sender) { (form->*handler)(sender); };
    }

    template <typename F>
    void Event(std::string name, F* form, void (F::*handler)(TObject*, TCloseAction&))
    {
        m_close[std::move(name)] = [form, handler](TObject* sender, TCloseAction& action) {
            (form->*handler)(sender, action);
        };
    }

    // Empty when no such handler is published.
    TNotifyEvent NotifyEvent(std::string_view name) const;
    TCloseEvent CloseEvent(std::string_view name) const;

    // Fills every published field from owner's components; the first fault as text, empty when none.
    std::string BindFields(const TComponent& owner) const;

private:
    struct FieldSlot {
        std::string name;
        std::string className;
        std::function<bool(TComponent*)> assign;
    };

    std::vector<FieldSlot> m_fields;
    std::map<std::string, TNotifyEvent, std::less<>> m_notify;
    std::map<std::string, TCloseEvent, std::less<>> m_close;
};

} // namespace forms

// The adapter a front end reads: the protocol driver's control channel, the bindings that answer an 802.11
// query, and one CCardAdapter for the chosen binding, as the main dialog opens them.
#pragma once

#include "adapter/CCardAdapter.h"
#include "adapter/CProtocolBinding.h"

#include <memory>
#include <string>
#include <vector>

namespace readings {

class CardSession {
public:
    ~CardSession();
    CardSession(const CardSession&) = delete;
    CardSession& operator=(const CardSession&) = delete;

    // Opens the control channel and lists the wireless bindings; null with the reason when the channel
    // cannot be opened.
    static std::unique_ptr<CardSession> Open(std::string& error);

    const std::vector<std::string>& Bindings() const { return m_bindings; }
    // Opens the adapter named (the first listed when name is empty); false with the reason when there
    // is no such adapter.
    bool Choose(const std::string& name, std::string& error);

    CCardAdapter& Adapter() { return *m_adapter; }
    const std::string& AdapterName() const { return m_name; }

private:
    CardSession() = default;

    CProtocolBinding m_binding;
    bool m_open = false;
    std::vector<std::string> m_bindings;
    std::unique_ptr<CCardAdapter> m_adapter;
    std::string m_name;
};

} // namespace readings

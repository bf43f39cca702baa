// Calls handed straight to the driver loaded into this process; pending ones complete from its threads.
#pragma once

#include "platform/pcandis4/ClientTransport.h"
#include "platform/pcandis4/DriverEndpoint.h"

namespace pcandis4 {

class InProcessTransport final : public ClientTransport {
public:
    explicit InProcessTransport(std::shared_ptr<DriverEndpoint> driver) : m_driver(std::move(driver)) {}
    bool Start(Call& call, const std::shared_ptr<CallState>& state) override;
    void Await(CallState& state, Clock::time_point deadline) override;
    bool Alive() override { return true; }

private:
    std::shared_ptr<DriverEndpoint> m_driver;
};

} // namespace pcandis4

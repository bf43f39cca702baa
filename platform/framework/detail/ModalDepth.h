// Counts the modal loops running now. Private to the framework.
#pragma once

namespace fw::detail {

class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    int Depth() const { return m_depth; }

private:
    int m_depth;
};

} // namespace fw::detail

#include "engineering/CMCR.h"

#include "adapter/CCardAdapter.h"

namespace {

// Each line begins with its address; the line break comes before the next label, so the dump ends with
// the blank after its last value.
constexpr RegisterPageLayout LAYOUT = {
    .templateId = CMCR::IDD,
    .indexBox = resources::mcr_template132::IDC_ADDRESS,
    .dataBox = resources::mcr_template132::IDC_DATA,
    .outputBox = resources::mcr_template132::IDC_OUTPUT,
    .decimalIndex = FALSE,
    .dataFormat = u"%08x",
    .dumpEnd = CMCR::DUMP_END,
    .dumpStep = CMCR::REGISTER_BYTES,
    .perLine = CMCR::LINE_BYTES / CMCR::REGISTER_BYTES,
    .lineLabel = u"%04x: ",
    .breakBeforeLabel = u"\r\n",
    .valueFormat = u"%08x ",
    .lastValueFormat = u"%08x ",
};

} // namespace

CMCR::CMCR() : CRegisterPage(LAYOUT)
{}

CMCR::~CMCR() = default;

BOOL CMCR::ReadRegister(DWORD index, DWORD* value)
{
    return m_pAdapter->ReadMCR(index, value);
}

void CMCR::WriteRegister(DWORD index, DWORD value)
{
    m_pAdapter->WriteMCR(index, &value);
}

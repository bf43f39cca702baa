#include "engineering/CBBCR.h"

#include "adapter/CCardAdapter.h"

namespace {

// Each line begins with its decimal index; the line break ends the line.
constexpr RegisterPageLayout LAYOUT = {
    .templateId = CBBCR::IDD,
    .indexBox = resources::bbcr_template131::IDC_INDEX,
    .dataBox = resources::bbcr_template131::IDC_DATA,
    .outputBox = resources::bbcr_template131::IDC_OUTPUT,
    .decimalIndex = TRUE,
    .dataFormat = u"%02x",
    .dumpEnd = CBBCR::DUMP_REGISTERS,
    .dumpStep = 1,
    .perLine = CBBCR::REGISTERS_PER_LINE,
    .lineLabel = u"%04d:\t",
    .breakBeforeLabel = u"",
    .valueFormat = u"%02x ",
    .lastValueFormat = u"%02x\r\n",
};

} // namespace

CBBCR::CBBCR() : CRegisterPage(LAYOUT)
{}

CBBCR::~CBBCR() = default;

BOOL CBBCR::ReadRegister(DWORD index, DWORD* value)
{
    BYTE byte = 0;
    if (!m_pAdapter->ReadBBCR(static_cast<BYTE>(index), &byte))
        return FALSE;
    *value = byte;
    return TRUE;
}

void CBBCR::WriteRegister(DWORD index, DWORD value)
{
    m_pAdapter->WriteBBCR(static_cast<BYTE>(index), static_cast<BYTE>(value));
}

#include "StatusPageFixture.h"

#include "platform/framework/Automation.h"
#include "platform/ndis/Oids.h"
#include "platform/win/IpHelper.h"
#include "resources/AboutTemplate129Ids.h"
#include "resources/Resources.h"

namespace test {

namespace {

// The About page's template: any page will do as the other page of the sheet.
constexpr UINT kOtherTemplate = resources::about_template129::IDD_ABOUT;

} // namespace

StatusPageTest::StatusPageTest() : otherPage(kOtherTemplate)
{
    resources::RegisterAll();
    win::SetHostInterfacesListed(false);
    win::RegisterCardInterface(CString(kTestBinding), kCardIp, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
    AnswerConnectedCard(*card);
}

StatusPageTest::~StatusPageTest()
{
    sheet.DestroyWindow();
    win::UnregisterCardInterface(CString(kTestBinding));
    win::SetHostInterfacesListed(true);
}

void StatusPageTest::StoreSsid(const std::u16string& ssid)
{
    ASSERT_TRUE(TempStore::WriteText(CWlanAdapter::PARAMETER_KEY, u"Ssid", ssid));
}

void StatusPageTest::Open(bool withAdapter)
{
    page.Attach(withAdapter ? adapter.get() : nullptr, nullptr);
    page.m_strAdapterName = kTestBinding;
    sheet.AddPage(&page);
    sheet.AddPage(&otherPage);
    ASSERT_TRUE(sheet.Create());
}

CString StatusPageTest::Text(int id)
{
    return fw::automation::Control(&page, id).text;
}

std::vector<std::uint32_t> StatusPageTest::RequestedOids() const
{
    std::vector<std::uint32_t> oids;
    for (const RecordedRequest& request : card->Requests())
        oids.push_back(request.oid);
    return oids;
}

std::size_t StatusPageTest::CountOf(std::uint32_t oid) const
{
    return card->Requests(oid).size();
}

} // namespace test

// The About page: the version of the card's driver and of this utility, a vendor line and a picture.
// The driver version comes from the driver-parameter store when the driver's installer left it there,
// otherwise from the driver itself.
#pragma once

#include "pages/CUtilityPage.h"
#include "platform/win/CString.h"
#include "resources/AboutTemplate129Ids.h"

class CAbout : public CUtilityPage {
public:
    enum { IDD = resources::about_template129::IDD_ABOUT };

    // Where the two hidden link buttons lead.
    static constexpr const char16_t* WEB_LINK = u"http://www.example.com/";
    static constexpr const char16_t* MAIL_LINK = u"mailto:support@example.com";

    CAbout();
    ~CAbout() override;

    BOOL OnInitDialog() override;

    const CString& GetDriverVersionText() const { return m_strDriverVersion; }
    const CString& GetUtilityVersionText() const { return m_strUtilityVersion; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void ShowDriverVersion();

    afx_msg void OnWebLink();
    afx_msg void OnMailLink();

    DECLARE_MESSAGE_MAP()

private:
    static void OpenLink(LPCTSTR target);

    CString m_strDriverVersion;
    CString m_strUtilityVersion;
};

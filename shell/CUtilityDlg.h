// The main dialog "SD WLAN Utility": chooses the adapter, owns the adapter object and every page, hosts
// the property sheet over its own controls, and ends when the card is gone.
#pragma once

#include "adapter/CCardAdapter.h"
#include "adapter/CProtocolBinding.h"
#include "engineering/CBBCR.h"
#include "engineering/CEEPRomAccess.h"
#include "engineering/CMCR.h"
#include "pages/CAbout.h"
#include "pages/CConfig.h"
#include "pages/CProfileDlg.h"
#include "pages/CRadio.h"
#include "pages/CScanResult.h"
#include "pages/CStatistics.h"
#include "pages/PageHost.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/PropertySheet.h"
#include "platform/win/CString.h"
#include "resources/UtilityTemplate102Ids.h"

#include <memory>
#include <vector>

class CUtilityDlg : public CDialog, public CPageHost {
public:
    enum { IDD = resources::utility_template102::IDD_UTILITY_DIALOG };

    explicit CUtilityDlg(CWnd* pParent = nullptr);
    ~CUtilityDlg() override;

    // Whether the active-driver entry named deviceName is the card's: its "Key" is the card's SD
    // client-driver path. FALSE when there is no such entry.
    BOOL IsCardDevice(LPCTSTR deviceName);
    // Whether any active-driver entry is still the card's.
    BOOL IsCardPresent();
    // Whether the removal of removedDevice leaves the utility without its card.
    BOOL IsCardGone(LPCTSTR removedDevice);

    // Started with --engineering: the register and EEPROM pages are offered as well.
    void SetEngineering(BOOL engineering) { m_bEngineering = engineering; }

    // The pages' host.
    void EndUtility() override { OnOK(); }
    BOOL IsEngineering() const override { return m_bEngineering; }
    CProfileDlg* GetProfileDlg() const override { return m_pProfileDlg.get(); }

    // What a caller outside the dialog may look at (tests, the engineering pages).
    const CString& GetAdapterName() const { return m_strAdapterName; }
    CCardAdapter* GetAdapter() const { return m_pAdapter.get(); }
    CPropertySheet& GetSheet() { return m_Sheet; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The adapter object for the chosen binding; null when it cannot be made.
    virtual std::unique_ptr<CCardAdapter> MakeAdapter(LPCTSTR adapterName);

    afx_msg void OnButtonOk();
    afx_msg LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void CreateAdapter();
    void AttachPages();
    void ContinueWithSelection();
    void CreateSheet();

    CString m_strAdapterName;
    // The device names of the card's active-driver entries when the dialog started.
    std::vector<CString> m_CardDevices;
    CComboBox m_AdapterList;
    CPropertySheet m_Sheet;
    std::unique_ptr<CBBCR> m_pBBCRPage;
    std::unique_ptr<CMCR> m_pMCRPage;
    std::unique_ptr<CEEPRomAccess> m_pEEPRomPage;
    CAbout m_AboutPage;
    CConfig m_StatusPage;
    CStatistics m_StatisticsPage;
    CScanResult m_SurveyPage;
    std::unique_ptr<CProfileDlg> m_pProfileDlg;
    CRadio m_RadioPage;
    std::unique_ptr<CCardAdapter> m_pAdapter;
    CProtocolBinding m_Binding;
    BOOL m_bEngineering = FALSE;
};

// "Processing ...": a modal wait of three seconds with a filling progress bar, shown while the card
// scans. It watches no work; it closes itself on its thirtieth tick. A caller whose work says when it is
// over (a kernel's survey) may keep it open past the three seconds while the work goes on, to a bound.
#pragma once

#include "platform/framework/Dialog.h"
#include "platform/framework/ProgressCtrl.h"
#include "platform/win/CString.h"
#include "resources/ProgressTemplate139Ids.h"

#include <functional>

class CProgressMsgDlg : public CDialog {
public:
    enum { IDD = resources::progress_template139::IDD_PROGRESS_MSG };

    static constexpr UINT_PTR kTimerId = 255;
    static constexpr UINT kTickMs = 100;
    static constexpr UINT kTotalMs = 3000;

    explicit CProgressMsgDlg(CWnd* pParent = nullptr);
    ~CProgressMsgDlg() override;

    // After the three seconds, the dialog stays while busy() says so, asking on every tick, and closes at
    // boundMs whatever it says. The bar then shows the share of the bound.
    void KeepOpenWhile(std::function<bool()> busy, UINT boundMs);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CProgressCtrl m_Progress;
    CString m_strMessage;
    UINT m_nElapsed = 0;
    std::function<bool()> m_busy;
    UINT m_nBoundMs = kTotalMs;
};

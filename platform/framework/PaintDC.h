// CPaintDC: the paint context of a WM_PAINT handler. Construction begins painting (the background is
// erased through WM_ERASEBKGND); destruction ends it and shows the surface.
#pragma once

#include "platform/framework/DC.h"

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

private:
    CWnd* m_wnd;
};

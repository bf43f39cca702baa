// What the pages and the Configuration dialog ask of the dialog that hosts them. The main dialog implements
// it; a page built alone (a test, a benchmark) has no host at all.
#pragma once

#include "platform/win/WinTypes.h"

class CProfileDlg;

class CPageHost {
public:
    // Ends the utility: its main dialog closes.
    virtual void EndUtility() = 0;
    // Started with --engineering: the register and EEPROM pages and the Configuration dialog are offered.
    virtual BOOL IsEngineering() const = 0;
    // The Configuration dialog; null before the host has made it.
    virtual CProfileDlg* GetProfileDlg() const = 0;

protected:
    // The host is never deleted through this type.
    virtual ~CPageHost() = default;
};

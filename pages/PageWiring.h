// How the main dialog wires its pages and dialogs. Every page of the sheet, every engineering page and the
// profile dialog derives from CPageWiring besides its framework base, and the main dialog calls Attach on
// each before it creates the sheet. Either pointer may be null (no adapter could be created, or a test
// builds a page alone): every handler that needs one checks it first. Neither is owned.
#pragma once

class CCardAdapter;
class CPageHost;

class CPageWiring {
public:
    void Attach(CCardAdapter* adapter, CPageHost* host)
    {
        m_pAdapter = adapter;
        m_pHost = host;
    }

    CCardAdapter* m_pAdapter = nullptr;
    CPageHost* m_pHost = nullptr;

protected:
    // Only as a base of a page: the wiring is never deleted through this type.
    CPageWiring() = default;
    ~CPageWiring() = default;
};

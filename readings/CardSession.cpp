/*
 * Opens the protocol driver, lists its adapters by name and creates the adapter object for the
 * chosen one. Open comes first and is the source of the session; Choose then works on the names it
 * stored. Message boxes raised on the way are recorded and become the error text.
 */
#include "readings/CardSession.h"

#include "platform/win/ComboList.h"
#include "platform/win/Prompt.h"

#include <algorithm>

namespace readings {

namespace {

// Poses as a combo box so that ListAdapters, which fills one, yields plain UTF-8 names.
class NameList final : public CComboList {
public:
    int AddString(LPCTSTR text) override
    {
        names.push_back(CString(text).ToUtf8());
        return static_cast<int>(names.size()) - 1;
    }
    int SetCurSel(int index) override { return index < GetCount() ? index : -1; }
    int GetCount() const override { return static_cast<int>(names.size()); }

    std::vector<std::string> names;
};

std::string Joined(const std::vector<CString>& texts)
{
    std::string joined;
    for (const CString& text : texts)
        joined += (joined.empty() ? "" : "; ") + text.ToUtf8();
    return joined;
}

} // namespace

CardSession::~CardSession()
{
    // The adapter goes before the binding closes. m_open stays false when opening failed, so Close
    // is then skipped.
    m_adapter.reset();
    if (m_open)
        m_binding.Close();
}

std::unique_ptr<CardSession> CardSession::Open(std::string& error)
{
    std::unique_ptr<CardSession> session(new CardSession);
    // Has to exist before the binding is used, since its texts are the only reason a failure can
    // give.
    win::PromptRecorder prompts;
    if (!session->m_binding.Open()) {
        error = "cannot open the protocol driver: " + Joined(prompts.texts);
        return nullptr;
    }
    session->m_open = true;
    NameList names;
    session->m_binding.ListAdapters(names);
    // One recorded message is enough to fail, even if names were added.
    if (!prompts.texts.empty()) {
        error = "cannot list the adapters: " + Joined(prompts.texts);
        return nullptr;
    }
    session->m_bindings = std::move(names.names);
    return session;
}

bool CardSession::Choose(const std::string& name, std::string& error)
{
    if (m_bindings.empty()) {
        error = "no wireless adapter found";
        return false;
    }
    // An empty name picks the first adapter listed; otherwise the match is exact, case included.
    const auto found = name.empty() ? m_bindings.begin() : std::find(m_bindings.begin(), m_bindings.end(), name);
    if (found == m_bindings.end()) {
        error = "no wireless adapter named \"" + name + "\"";
        return false;
    }
    m_name = *found;
    m_adapter = std::make_unique<CCardAdapter>(CString::FromUtf8(m_name).str().c_str());
    return true;
}

} // namespace readings

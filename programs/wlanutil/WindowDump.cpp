#include "programs/wlanutil/WindowDump.h"

#include "platform/framework/Automation.h"

#include <nlohmann/json.hpp>

namespace wlanutil {
namespace {

using nlohmann::json;
namespace automation = fw::automation;

json Text(const CString& text)
{
    return text.ToUtf8();
}

json TextList(const std::vector<CString>& texts)
{
    json list = json::array();
    for (auto const& text : texts)
        list.push_back(Text(text));
    return list;
}

bool IsContainer(const automation::ControlState& state)
{
    return state.kind == u"sheet" || state.kind == u"page";
}

json ControlJson(const automation::ControlState& state)
{
    json c = {{"id", state.id},
              {"kind", Text(state.kind)},
              {"text", Text(state.text)},
              {"enabled", state.enabled},
              {"visible", state.visible},
              {"rect",
               {state.windowRect.left, state.windowRect.top, state.windowRect.Width(), state.windowRect.Height()}}};
    if (state.kind == u"combobox") {
        c["items"] = TextList(state.items);
        c["selection"] = state.selection;
    }
    if (state.kind == u"listview") {
        c["selection"] = state.selection;
        c["columns"] = TextList(state.columns);
        json rows = json::array();
        for (auto const& row : state.rows)
            rows.push_back(TextList(row));
        c["rows"] = std::move(rows);
    }
    if (state.checked >= 0)
        c["checked"] = state.checked;
    if (state.kind == u"progress")
        c["position"] = state.position;
    return c;
}

void AppendControls(json& list, CWnd* window)
{
    for (auto const& state : automation::Controls(window)) {
        if (!IsContainer(state))
            list.push_back(ControlJson(state));
    }
}

// A window's own controls and, where it hosts a sheet, the active page's; the other pages' controls
// are out of sight.
json WindowJson(CWnd* window)
{
    json w = {{"caption", Text(automation::Caption(window))}};
    json controls = json::array();
    AppendControls(controls, window);
    if (automation::FindSheet(window) != nullptr) {
        w["active_page"] = Text(automation::ActivePageCaption(window));
        if (CWnd* page = automation::ActivePage(window))
            AppendControls(controls, page);
    }
    w["controls"] = std::move(controls);
    return w;
}

} // namespace

std::string DumpJson(const DumpInput& input)
{
    json windows = json::array();
    for (CWnd* window : input.windows)
        windows.push_back(WindowJson(window));
    json const dump = {{"time_ms", input.timeMs},
                       {"windows", std::move(windows)},
                       {"message_boxes", TextList(input.messageBoxes)},
                       {"exited", input.exited}};
    return dump.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace wlanutil

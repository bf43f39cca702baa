#include "programs/corvel/ScriptRunner.h"

#include "platform/forms/Automation.h"
#include "platform/forms/TApplication.h"
#include "platform/forms/TForm.h"

#include <nlohmann/json.hpp>

namespace corvel {

namespace {

nlohmann::ordered_json ObjectJson(const forms::ObjectState& state)
{
    nlohmann::ordered_json object{{"name", state.name}, {"class", state.className}};
    object[state.className == "TEdit" ? "text" : "caption"] = state.text;
    object["left"] = state.left;
    object["top"] = state.top;
    object["width"] = state.width;
    object["height"] = state.height;
    object["enabled"] = state.enabled;
    object["visible"] = state.visible;
    return object;
}

bool Names(const forms::TForm& form, const std::string& name)
{
    return name == form.Name() || form.FindComponent(name) != nullptr;
}

} // namespace

std::string DumpForm(forms::TApplication& application, const forms::TForm& form)
{
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const forms::ObjectState& state : forms::DescribeForm(form))
        objects.push_back(ObjectJson(state));
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    for (const forms::ShownMessage& message : application.TakeShownMessages())
        messages.push_back({{"caption", message.caption}, {"text", message.text}});
    const nlohmann::ordered_json dump{{"form", form.Name()},
                                      {"showing", form.Showing()},
                                      {"clock_ms", application.Now()},
                                      {"objects", objects},
                                      {"messages", messages}};
    // Captions are the desktop's 8-bit text; a byte that is not UTF-8 is replaced rather than refused.
    return dump.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int RunScript(const Script& script, forms::TApplication& application, forms::TForm& form, std::ostream& out,
              std::ostream& err)
{
    for (const Step& step : script.steps) {
        if (step.kind == StepKind::Click && !Names(form, step.text)) {
            err << "line " << step.line << ": the form has no object " << step.text << "\n";
            return 1;
        }
    }
    for (const Step& step : script.steps) {
        switch (step.kind) {
        case StepKind::Click:
            forms::ClickObject(form, step.text);
            break;
        case StepKind::Wait:
            application.Advance(step.ms);
            break;
        case StepKind::Close:
            form.Close();
            break;
        case StepKind::Dump:
            out << DumpForm(application, form) << std::endl;
            break;
        case StepKind::Shot:
            if (!forms::SaveFormImage(form, step.text)) {
                err << "line " << step.line << ": cannot write " << step.text << "\n";
                return 1;
            }
            break;
        }
    }
    return 0;
}

} // namespace corvel

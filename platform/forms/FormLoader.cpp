#include "platform/forms/FormLoader.h"

#include "platform/forms/Exception.h"
#include "platform/forms/FormDescription.h"
#include "platform/forms/TBitBtn.h"
#include "platform/forms/TEdit.h"
#include "platform/forms/TForm.h"
#include "platform/forms/TImage.h"
#include "platform/forms/TLabel.h"

#include <array>
#include <utility>

namespace forms {

namespace {

struct Fault {
    int line;
    std::string message;
};

constexpr std::array<std::pair<std::string_view, TColor>, 13> kColorNames{{
    {"clScrollBar", clScrollBar},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clBtnHighlight", clBtnHighlight},
    {"clBlack", clBlack},
    {"clWhite", clWhite},
    {"clNavy", clNavy},
    {"clMaroon", clMaroon},
    {"clDefault", clWindowText},
}};

class Loader {
public:
    Loader(TForm& form, ResourceTable resources, const Publisher& publisher)
        : m_form(form), m_resources(resources), m_publisher(publisher)
    {}

    void Load(const FormObject& root)
    {
        if (root.className != m_form.ClassName())
            throw Fault{root.line, "the description is of " + root.className + ", not of " + m_form.ClassName()};
        m_form.SetName(root.name);
        for (const Property& property : root.properties)
            Apply(m_form, property);
        for (const FormObject& child : root.children)
            Create(child);
    }

private:
    TControl* Make(const std::string& className)
    {
        if (className == TLabel::StaticClassName())
            return new TLabel(&m_form);
        if (className == TEdit::StaticClassName())
            return new TEdit(&m_form);
        if (className == TBitBtn::StaticClassName())
            return new TBitBtn(&m_form);
        if (className == TImage::StaticClassName())
            return new TImage(&m_form);
        return nullptr;
    }

    void Create(const FormObject& object)
    {
        if (object.name == m_form.Name() || m_form.FindComponent(object.name))
            throw Fault{object.line, "a second object named " + object.name};
        if (!object.children.empty())
            throw Fault{object.children.front().line, object.className + " cannot hold objects"};
        TControl* control = Make(object.className);
        if (!control)
            throw Fault{object.line, "unknown class " + object.className};
        control->SetName(object.name);
        control->SetParent(&m_form);
        for (const Property& property : object.properties)
            Apply(*control, property);
    }

    void Apply(TControl& control, const Property& property)
    {
        if (!ApplyCommon(control, property) && !ApplyFont(control, property) && !ApplySpecific(control, property))
            throw Fault{property.line, "unknown property " + property.name + " of " + control.ClassName()};
    }

    bool ApplyCommon(TControl& control, const Property& p)
    {
        if (p.name == "Left")
            control.SetBounds(Number(p), control.Top(), control.Width(), control.Height());
        else if (p.name == "Top")
            control.SetBounds(control.Left(), Number(p), control.Width(), control.Height());
        else if (p.name == "Width")
            control.SetBounds(control.Left(), control.Top(), Size(p), control.Height());
        else if (p.name == "Height")
            control.SetBounds(control.Left(), control.Top(), control.Width(), Size(p));
        else if (p.name == "Enabled")
            control.SetEnabled(Boolean(p));
        else if (p.name == "Visible")
            control.SetVisible(Boolean(p));
        else if (p.name == "Color")
            control.SetColor(Color(p));
        else if (p.name == "ParentFont")
            control.SetParentFont(Boolean(p));
        else if (p.name == "OnClick")
            control.OnClick = Notify(p);
        else
            return false;
        return true;
    }

    bool ApplyFont(TControl& control, const Property& p)
    {
        TFont font = control.Font();
        if (p.name == "Font.Name")
            font.Name = Text(p);
        else if (p.name == "Font.Height")
            font.Height = Number(p);
        else if (p.name == "Font.Color")
            font.Color = Color(p);
        else if (p.name == "Font.Style")
            SetStyle(font, p);
        else
            return false;
        control.SetFont(font);
        return true;
    }

    bool ApplySpecific(TControl& control, const Property& p)
    {
        if (p.name == "Caption" && control.ClassName() != TEdit::StaticClassName()) {
            control.SetText(Text(p));
            return true;
        }
        if (auto* form = dynamic_cast<TForm*>(&control))
            return ApplyForm(*form, p);
        if (auto* edit = dynamic_cast<TEdit*>(&control))
            return ApplyEdit(*edit, p);
        if (auto* button = dynamic_cast<TBitBtn*>(&control))
            return ApplyButton(*button, p);
        if (auto* image = dynamic_cast<TImage*>(&control))
            return ApplyImage(*image, p);
        return false;
    }

    bool ApplyForm(TForm& form, const Property& p)
    {
        if (p.name == "OnCreate")
            form.OnCreate = Notify(p);
        else if (p.name == "OnClose")
            form.OnClose = CloseHandler(p);
        else
            return false;
        return true;
    }

    bool ApplyEdit(TEdit& edit, const Property& p)
    {
        if (p.name == "Text")
            edit.SetText(Text(p));
        else if (p.name == "ReadOnly")
            edit.SetReadOnly(Boolean(p));
        else
            return false;
        return true;
    }

    bool ApplyButton(TBitBtn& button, const Property& p)
    {
        if (p.name == "Glyph.Data")
            button.SetGlyph(Picture(p));
        else if (p.name == "NumGlyphs") {
            if (!button.SetNumGlyphs(Number(p)))
                throw Fault{p.line, "NumGlyphs must be 1 to " + std::to_string(kMaxGlyphs)};
        } else
            return false;
        return true;
    }

    bool ApplyImage(TImage& image, const Property& p)
    {
        if (p.name == "Picture.Data")
            image.SetPicture(Picture(p));
        else if (p.name == "AutoSize")
            image.SetAutoSize(Boolean(p));
        else
            return false;
        return true;
    }

    static int Number(const Property& p)
    {
        if (const long* value = std::get_if<long>(&p.value))
            return static_cast<int>(*value);
        throw Fault{p.line, p.name + " wants a number"};
    }

    static int Size(const Property& p)
    {
        const int value = Number(p);
        if (value < 0)
            throw Fault{p.line, p.name + " cannot be negative"};
        return value;
    }

    static const std::string& Text(const Property& p)
    {
        if (const std::string* value = std::get_if<std::string>(&p.value))
            return *value;
        throw Fault{p.line, p.name + " wants a quoted text"};
    }

    static const std::string& Name(const Property& p)
    {
        if (const Identifier* value = std::get_if<Identifier>(&p.value))
            return value->name;
        throw Fault{p.line, p.name + " wants a name"};
    }

    static bool Boolean(const Property& p)
    {
        const std::string& name = Name(p);
        if (name == "True")
            return true;
        if (name == "False")
            return false;
        throw Fault{p.line, p.name + " wants True or False"};
    }

    static TColor Color(const Property& p)
    {
        if (const long* value = std::get_if<long>(&p.value)) {
            if (*value < 0 || *value > 0xFFFFFF)
                throw Fault{p.line, "colour out of range"};
            return static_cast<TColor>(*value);
        }
        const std::string& name = Name(p);
        for (const auto& [colorName, color] : kColorNames) {
            if (colorName == name)
                return color;
        }
        throw Fault{p.line, "unknown colour " + name};
    }

    static void SetStyle(TFont& font, const Property& p)
    {
        const NameSet* set = std::get_if<NameSet>(&p.value);
        if (!set)
            throw Fault{p.line, "Font.Style wants a set such as [fsBold]"};
        font.Bold = font.Italic = false;
        for (const std::string& style : set->names) {
            if (style == "fsBold")
                font.Bold = true;
            else if (style == "fsItalic")
                font.Italic = true;
            else
                throw Fault{p.line, "unknown font style " + style};
        }
    }

    TPicture Picture(const Property& p) const
    {
        const std::string& name = Text(p);
        const auto bytes = FindResource(m_resources, name);
        if (!bytes)
            throw Fault{p.line, "no resource " + name};
        TPicture picture;
        if (!picture.LoadFromBytes(*bytes))
            throw Fault{p.line, "resource " + name + " is not a picture"};
        return picture;
    }

    TNotifyEvent Notify(const Property& p) const
    {
        TNotifyEvent handler = m_publisher.NotifyEvent(Name(p));
        if (!handler)
            throw Fault{p.line, "no handler " + Name(p) + " for " + p.name};
        return handler;
    }

    TCloseEvent CloseHandler(const Property& p) const
    {
        TCloseEvent handler = m_publisher.CloseEvent(Name(p));
        if (!handler)
            throw Fault{p.line, "no handler " + Name(p) + " for " + p.name};
        return handler;
    }

    TForm& m_form;
    ResourceTable m_resources;
    const Publisher& m_publisher;
};

std::string Where(const TForm& form, const std::string& source, int line)
{
    return (source.empty() ? form.ClassName() + " description" : source) + ", line " + std::to_string(line) + ": ";
}

} // namespace

void LoadForm(TForm& form, std::string_view description, ResourceTable resources, const Publisher& publisher,
              const std::string& source)
{
    const base::Result<FormObject> parsed = ParseFormDescription(description);
    if (!parsed.ok())
        throw Exception(Where(form, source, parsed.error().line) + parsed.error().problem);
    try {
        Loader(form, resources, publisher).Load(parsed.value());
    } catch (const Fault& fault) {
        throw Exception(Where(form, source, fault.line) + fault.message);
    }
    if (const std::string fault = publisher.BindFields(form); !fault.empty())
        throw Exception((source.empty() ? form.ClassName() : source) + ": " + fault);
}

} // namespace forms

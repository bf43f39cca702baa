/*
 * Gives a form its top-level Qt window and runs its life from description to close. The
 * constructor creates the window, InitializeForm fills it from a description and fires OnCreate,
 * and ApplyProperties copies the stored properties to Qt. The window's close box and direct calls
 * both end in Close, which asks OnClose what to do.
 */
#include "platform/forms/TForm.h"

#include "platform/forms/Exception.h"
#include "platform/forms/FormLoader.h"
#include "platform/forms/TApplication.h"
#include "platform/forms/detail/Widget.h"
#include "platform/framework/detail/QtConversions.h"

#include <QCloseEvent>
#include <QWidget>
#include <algorithm>

namespace forms {

namespace {

// The window's close box closes the form the way Close does, so OnClose always runs.
class FormWindow final : public QWidget {
public:
    explicit FormWindow(TForm* form) : m_form(form) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Ignoring the event stops Qt from closing the window itself; Close then hides it, or
        // leaves it open for caNone.
        event->ignore();
        m_form->Close();
    }

private:
    TForm* m_form;
};

} // namespace

TForm::TForm(TComponent* owner) : TControl(owner)
{
    // A virtual call in a constructor stops at this class, so an override of CreateWidget in a
    // derived form does not run here.
    CreateWidget(nullptr);
}

TForm::~TForm()
{
    // The controls' windows go with the form's window, so the controls go first.
    DestroyComponents();
}

int TForm::ClientWidth() const
{
    // With Width 400 this gives 400 - 2 * 4 = 392; widths below 8 give 0.
    return std::max(0, Width() - 2 * kFrameWidth);
}

int TForm::ClientHeight() const
{
    // With Height 300 this gives 300 - 19 - 8 = 273.
    return std::max(0, Height() - kCaptionHeight - 2 * kFrameWidth);
}

void TForm::Show()
{
    SetVisible(true);
    if (QWidget* window = m_widget->widget.data()) {
        window->show();
    }
}

void TForm::Hide()
{
    SetVisible(false);
    if (QWidget* window = m_widget->widget.data())
        window->hide();
}

void TForm::Close()
{
    // An OnClose handler that calls Close again returns here instead of firing OnClose a second
    // time.
    if (m_closing)
        return;
    m_closing = true;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    m_closing = false;
    if (action == TCloseAction::caNone)
        return;
    // Hiding comes before Terminate, so the main form is off the screen when the application is
    // told to end.
    Hide();
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}

void TForm::InitializeForm()
{
    const std::string name = FormResourceName();
    const auto text = FindResource(FormResources(), name);
    if (!text)
        throw Exception("Resource " + name + " not found");
    InitializeForm(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), FormResources(), name);
}

void TForm::InitializeForm(std::string_view description, ResourceTable resources, const std::string& source)
{
    // Publish must fill the publisher before LoadForm, which binds the description's names against
    // it; OnCreate follows, so its handler can use the bound fields.
    Publisher publisher;
    Publish(publisher);
    LoadForm(*this, description, resources, publisher, source);
    if (OnCreate)
        OnCreate(this);
}

void TForm::CreateWidget(detail::Widget*)
{
    auto* window = new FormWindow(this);
    window->setAutoFillBackground(true);
    m_widget = std::make_unique<detail::Widget>(window);
}

void TForm::ApplyProperties()
{
    QWidget* window = m_widget ? m_widget->widget.data() : nullptr;
    if (!window)
        return;
    TControl::ApplyProperties();
    window->setWindowTitle(QString::fromStdString(Caption()));
    window->move(Left(), Top());
    // Qt sizes a window without its frame, so the outer bounds are reduced to the client area
    // here.
    window->setFixedSize(ClientWidth(), ClientHeight());
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, detail::ToQColor(Color()));
    palette.setColor(QPalette::WindowText, detail::ToQColor(Font().Color));
    window->setPalette(palette);
}

} // namespace forms

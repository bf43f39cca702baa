// The root of the form classes: a component has a name and owns the components created with it as owner.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class TObject {
public:
    virtual ~TObject() = default;
    // The class name as a form description spells it.
    virtual std::string ClassName() const { return "TObject"; }
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    static std::string StaticClassName() { return "TComponent"; }
    std::string ClassName() const override { return StaticClassName(); }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    TComponent* Owner() const { return m_owner; }

    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent* Components(int index) const;
    TComponent* FindComponent(std::string_view name) const;

protected:
    // Frees the owned components, last created first. Owners that must free them before their own
    // resources go call this from their destructor.
    void DestroyComponents();

private:
    std::string m_name;
    TComponent* m_owner;
    std::vector<std::unique_ptr<TComponent>> m_components;
};

} // namespace forms

#include "platform/framework/DialogTemplate.h"

#include <algorithm>
#include <map>

namespace fw {

namespace {

std::map<UINT, DialogTemplate>& Templates()
{
    static std::map<UINT, DialogTemplate> templates;
    return templates;
}

int g_scale = 1;

// Rounds like the platform's MulDiv at scale 1; the user's scale then multiplies whole pixels, so a
// larger scale keeps every layout exactly proportional.
int Scale(int dlu, int base, int units)
{
    long long pixels = static_cast<long long>(dlu) * base;
    long long half = units / 2;
    long long rounded = pixels >= 0 ? (pixels + half) / units : (pixels - half) / units;
    return static_cast<int>(rounded * g_scale);
}

} // namespace

void RegisterDialogTemplate(DialogTemplate dialogTemplate)
{
    UINT id = dialogTemplate.id;
    Templates()[id] = std::move(dialogTemplate);
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : &it->second;
}

void ClearDialogTemplates()
{
    Templates().clear();
}

void SetScale(int scale)
{
    g_scale = std::clamp(scale, 1, 16);
}

int GetScale()
{
    return g_scale;
}

int DluToPixelsX(int dlu)
{
    return Scale(dlu, kBaseUnitX, 4);
}

int DluToPixelsY(int dlu)
{
    return Scale(dlu, kBaseUnitY, 8);
}

} // namespace fw

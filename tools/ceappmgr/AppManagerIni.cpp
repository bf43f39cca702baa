/*
 * Turns a parsed INI file into a Package by following one reference: [CEAppManager] gives the
 * component, whose value is the name of the section that holds the CAB list. The overload for
 * bytes runs ParseIni first and hands its result to the overload for an IniFile. The first fault
 * ends the reading and no partial Package is returned.
 */
#include "tools/ceappmgr/AppManagerIni.h"

namespace ceappmgr {

namespace {

// Carriage returns need no handling here, because ParseIni has already taken them off the ends of
// the value.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The colon is refused along with both slashes, so a drive prefix without a slash, as in C:x.cab,
// does not pass either.
bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

base::Error Fail(std::string message)
{
    return base::Error::Plain(std::move(message));
}

// The CAB names of a CabFiles value, separated by commas.
std::optional<std::string> SplitCabFiles(std::string_view list, std::vector<std::string>& names)
{
    // Each round takes one name, up to the next comma or the end. A trailing comma, as in
    // "a.cab,", leaves an empty last name and is a fault. Success returns nullopt; after a fault,
    // names may already hold the earlier ones.
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string_view name = Trim(
            list.substr(start, comma == std::string_view::npos ? list.npos : comma - start));
        if (!IsPlainFileName(name))
            return name.empty() ? "CabFiles has an empty name"
                                : "CabFiles names " + std::string(name) + ", which is not a plain file name";
        // Checked before the name is added: 16 names pass and the 17th is refused.
        if (names.size() == kMaxCabFiles)
            return "CabFiles names more than 16 files";
        names.emplace_back(name);
        if (comma == std::string_view::npos)
            return std::nullopt;
        start = comma + 1;
    }
}

} // namespace

base::Result<Package> ReadPackage(const IniFile& ini)
{
    const IniSection* manager = ini.Find("CEAppManager");
    if (!manager)
        return Fail("no [CEAppManager] section");
    const IniEntry* version = manager->Find("Version");
    if (!version || version->value.empty())
        return Fail("[CEAppManager] has no Version");
    const IniEntry* component = manager->Find("Component");
    if (!component || component->value.empty())
        return Fail("[CEAppManager] has no Component");
    // Find ignores case, so the component's value and its section header may differ in case.
    const IniSection* section = ini.Find(component->value);
    if (!section)
        return Fail("no [" + component->value + "] section for the component");
    const IniEntry* cabFiles = section->Find("CabFiles");
    if (!cabFiles || cabFiles->value.empty())
        return Fail("[" + component->value + "] has no CabFiles");
    Package package{version->value, component->value, {}, {}};
    // The description is the one optional value; without it the field stays empty.
    if (const IniEntry* description = section->Find("Description"))
        package.description = description->value;
    if (auto fault = SplitCabFiles(cabFiles->value, package.cabFiles))
        return base::Error::AtLine(cabFiles->line, *fault);
    return package;
}

base::Result<Package> ReadPackage(std::string_view bytes)
{
    const base::Result<IniFile> parsed = ParseIni(bytes);
    if (!parsed.ok())
        return parsed.error();
    return ReadPackage(parsed.value());
}

} // namespace ceappmgr

// The application manager's description of a package: the INI file names the component to install and
// the component's section names its CAB files, which lie beside the INI file.
//
//   [CEAppManager]
//   Version = 1.0
//   Component = CVWLAN_11B
//
//   [CVWLAN_11B]
//   Description = SDIO 11B WLAN card driver
//   CabFiles = CVWLAN_11B.CAB
#pragma once

#include "tools/ceappmgr/IniFile.h"

#include "platform/base/Result.h"

#include <optional>
#include <string>
#include <vector>

namespace ceappmgr {

constexpr std::size_t kMaxCabFiles = 16;

struct Package {
    std::string version;
    std::string component;
    std::string description;
    std::vector<std::string> cabFiles; // plain file names
};

// A CAB name must be a plain file name: one that names another folder is refused, so that a package
// cannot point the manager outside its own folder.
base::Result<Package> ReadPackage(const IniFile& ini);

// The whole way from bytes: INI faults carry their line.
base::Result<Package> ReadPackage(std::string_view bytes);

} // namespace ceappmgr

// Where the registry store lives and how its file comes to exist: the folder is made owner-only, a new
// file is made owner-only, and a file that is there already is only read, never replaced.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace win {

// $WLAN_STORE, else $XDG_STATE_HOME/sdwlan/registry.db, else ~/.local/state/sdwlan/registry.db.
std::string DefaultRegistryPath();

// True when bytes (the start of a non-empty file) begin with the SQLite file header.
bool HasSqliteHeader(std::span<const std::uint8_t> bytes);

// Makes path absolute, creates missing folders (0700) and the file when missing (0600), and checks that
// an existing file is a regular file that is empty or starts like an SQLite database. Returns the
// absolute path; throws RegistryFailure (ERROR_BADDB) naming the file otherwise.
std::string PrepareRegistryFile(const std::string& path);

} // namespace win

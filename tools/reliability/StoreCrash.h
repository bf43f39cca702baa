// The store under kill -9. A writer process sets one value again and again as a persisting setter does
// and tells each write that returned success; the harness kills it at a random moment, then opens the
// store, runs SQLite's integrity check and reads the value back: it must be the last one told, or the
// one whose write was under way when the kill came.
#pragma once

#include <string>
#include <vector>

namespace reliability {

// Role of the killed process: writes "Counter" from `first` upwards, one line per success.
int RunStoreWriter(const std::vector<std::string>& args);
// The campaign: [--folder DIR] [--runs N] [--seed S].
int RunStoreCrash(const std::vector<std::string>& args);

} // namespace reliability

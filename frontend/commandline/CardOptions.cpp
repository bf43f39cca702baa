/*
 * Binds the card options to a CLI11 application and later copies the result into the driver's
 * setup. The callbacks keep a reference to options, so it must outlive the parse, and
 * ApplyCardOptions has values to copy only after it.
 */
#include "frontend/commandline/CardOptions.h"

#include "frontend/commandline/CommandLine.h"

#include <CLI/CLI.hpp>

namespace frontend {

void AddCardOptions(CLI::App& app, CardOptions& options)
{
    // Parses into a throwaway CardChoice just for the error text. CLI11 runs this check before the
    // option's callback, which therefore ignores its own parse result.
    const CLI::Validator choice(
        [](std::string& text) {
            driver::CardChoice parsed;
            std::string error;
            return driver::ParseCardChoice(text, parsed, error) ? std::string() : error;
        },
        "");
    app.add_option_function<std::string>(
           "--card",
           [&options](const std::string& text) {
               std::string error;
               driver::ParseCardChoice(text, options.card, error);
               options.cardGiven = true;
           },
           "The card: sim (simulated), linux (the kernel's wireless interfaces), auto (linux when there is "
           "one, else sim; the default) or replay:FILE (a recording)")
        ->type_name("CARD")
        ->check(choice);
    app.add_option("--record", options.record, "Record the kernel's netlink traffic to FILE (with --card linux)")
        ->type_name("FILE")
        ->check(NotEmpty());
}

void ApplyCardOptions(const CardOptions& options, driver::DefaultSetupOptions& setup)
{
    setup.card = options.card;
    setup.recordPath = options.record;
}

} // namespace frontend

/*
 * Parses the command line, picks one action and returns that action's result as the exit status. A
 * command line that does not parse, or a windowed run in a build without a window, prints to
 * stderr and returns 2.
 */
#include <iostream>

#include "app/Headless.h"
#include "app/Options.h"
#include "app/SaveCarry.h"
#include "engine/services/Version.h"

#ifdef FT_HAVE_WINDOW
#include "app/Window.h"
#endif

int main(int argc, char** argv) {
    app::ParseResult parsed = app::parseOptions(argc, argv);
    if (!parsed.ok()) {
        std::cerr << "faretown: " << parsed.error << '\n';
        return 2;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::cout << app::usage();
        return 0;
    }
    if (o.version) {
        std::cout << "faretown " << ft::version() << '\n';
        return 0;
    }
    // Carrying a save comes before the run modes, so with either option no game is run from here.
    if (o.exportSave) return app::exportSave(o, std::cout, std::cerr);
    if (o.importSave) return app::importSave(o, std::cout, std::cerr);
    if (o.headless) return app::runHeadless(o, std::cout, std::cerr);
#ifdef FT_HAVE_WINDOW
    return app::runWindow(o, std::cout, std::cerr);
#else
    std::cerr << "faretown: this build has no window; run with --headless --seconds N\n";
    return 2;
#endif
}

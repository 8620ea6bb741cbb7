#include "app/Headless.h"

#include <cmath>
#include <ostream>

#include "app/Runtime.h"
#include "app/StateDump.h"
#include "app/Watcher.h"

namespace app {

int runHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    Runtime runtime(options, [&err](const std::string& line) { err << line << '\n'; });
    Watcher watcher(out);
    runtime.start();
    constexpr float kDt = 1.0f / 60.0f;
    const long long frames = std::llround(options.seconds * 60.0);
    for (long long f = 0; f < frames; ++f) {
        runtime.frame(kDt);
        watcher.afterFrame(runtime);
    }
    watcher.summary(runtime);
    int status = 0;
    if (options.dumpState) {
        std::string error;
        if (!writeStateDump(*options.dumpState, dumpState(runtime.services(), runtime.scene(), nullptr), error)) {
            err << "faretown: cannot write the state dump: " << error << '\n';
            status = 1;
        }
    }
    runtime.quit();
    return status;
}

}  // namespace app

#include "app/Headless.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/Session.h"

namespace app {

int runHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    Session session(options, out, err);
    std::string error;
    if (!session.open(error)) {
        err << "faretown: " << error << '\n';
        return 2;
    }
    constexpr float kDt = 1.0f / 60.0f;
    // Options bound the length; a length shorter than a frame still plays one.
    const long long frames = std::max(1LL, std::llround(options.seconds * 60.0));
    for (long long f = 0; f < frames; ++f)
        if (!session.frame(kDt)) break;
    return session.finish();
}

}  // namespace app

#pragma once
// The self-playing demo: it plays through the pointer only, as a person would.
namespace app {

struct AutoplayStats {
    int rides = 0;
    long long earned = 0;
    int crashes = 0;
    int purchases = 0;
    int repairs = 0;
};

}  // namespace app

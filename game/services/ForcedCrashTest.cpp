#include "game/services/ForcedCrashTest.h"

#include "packages/cloud/CrashReporter.h"

namespace haulage {

void ForcedCrashTest::Update() {
    if (updatesBeforeException <= 0) {
        updatesBeforeException = 60;
        // Game code raises no exceptions: the error goes straight to the reporter,
        // and the frame goes on.
        CrashReporter::ReportNonFatal("test exception please ignore");
    } else {
        --updatesBeforeException;
    }
}

}  // namespace haulage

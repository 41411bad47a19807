/*
 * Compares the open profile's count of failed saves with the last count seen at each frame's end
 * and shows one notice when it has grown.
 */
#include "game/profile/ProfileSaveWatch.h"

#include "engine/store/ProfileStore.h"
#include "engine/ui/ScreenNotice.h"

namespace haulage {

std::string ProfileSaveWatch::Message(const std::string& reason) {
    return "Progress cannot be saved right now (" + (reason.empty() ? std::string("the profile cannot be written") : reason) +
           "). It is kept and saved as soon as it can be.";
}

void ProfileSaveWatch::EndFrame() {
    const ProfileDatabase& db = ProfileStore::Database();
    if (&db != watched_) {
        // Another profile: only its failures from now on count.
        watched_ = &db;
        seenFailures_ = db.SaveFailureCount();
        // A failure still standing at the switch counts as new: count 3 becomes seen 2, so the
        // notice shows this frame.
        if (db.LastWriteFailed()) --seenFailures_;
    }
    const int failures = db.SaveFailureCount();
    if (failures <= seenFailures_) return;
    seenFailures_ = failures;
    ScreenNotice::Show(Message(db.LastSaveFailure()), 8.0f);
}

}  // namespace haulage

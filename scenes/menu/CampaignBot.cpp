/*
 * Plays a list of levels through the menu and tests the menu's locks on the way. PlayCampaign adds
 * the bot to the engine and steps frames; the bot does its work in EndFrame. A menu visit is a
 * queue of small actions that PlanVisit fills and EndFrame runs one at a time, pausing after taps.
 * The action that sees the level start creates a level bot and sets driving_, after which EndFrame
 * steps that bot instead of the queue. LevelOver then updates done_, queues the way back and asks
 * for a new visit, so each plan rests on current counts.
 */
#include "scenes/menu/CampaignBot.h"

#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/NameLookup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/career/CareerLevelLoader.h"
#include "game/career/GameManager.h"
#include "game/career/GameTimer.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/parking/ParkingLevelSelection.h"
#include "game/parking/ParkingManager.h"
#include "game/profile/ProfileKeys.h"
#include "scenes/career/CareerBot.h"
#include "scenes/drift/DriftBot.h"
#include "scenes/drift/DriftSceneBuilder.h"
#include "game/drift/DriftManager.h"
#include "scenes/menu/MenuSceneBuilder.h"
#include "scenes/parking/ParkingBot.h"
#include "scenes/parking/ParkingCourseLoader.h"

#include <algorithm>
#include <ostream>

namespace haulage {

namespace {

// Slots 1 to 4 of done_ belong to the career modes. Parking stops carry mode 0, so their slot has
// to be chosen by kind.
constexpr int kParking = 5;  // the parking courses' slot in the bot's own count
constexpr int kDrift = 6;    // the drift races' slot, their mode number
// Highest 0-based level index, and the cap of the counts in done_, so that a count can double as
// the index of the newest open level.
constexpr int kLastLevel = 9;
constexpr float kTapPause = 0.25f;  // real seconds between taps, as a quick player leaves

bool Shown(const GameObject* g) { return g && g->activeInHierarchy(); }
bool ShownNamed(const char* name) { return Shown(NameLookup::Find(name)); }

// Numbers other than 1, 2, 3 and 6 give the Dessert card, so a parking stop (mode 0) must not come
// through here.
const char* ModeCard(int mode) {
    switch (mode) {
        case kDrift: return "DriftModeBtnPress";
        case 1: return "CityModeBtnPress";
        case 2: return "JungleModeBtnPress";
        case 3: return "SnowModeBtnPress";
        default: return "DessertModeBtnPress";
    }
}

std::string ModeTitle(int mode) { return mode == kDrift ? "the drift races" : CareerLevelLoader::ModeTitle(mode); }

}  // namespace

std::string CampaignBot::Stop::Label() const {
    if (kind == Kind::Parking) return fmt::format("parking:{}", level + 1);
    if (kind == Kind::Drift) return fmt::format("drift:{}", level + 1);
    return fmt::format("career:{}:{}", CareerLevelLoader::ModeName(mode), level + 1);
}

// Levels must rise within each list, because PlanLevelList and PlanParking fail a stop that is not
// the next unfinished one. A start at mode 2 leaves out mode 1 but keeps the parking courses and
// races.
std::vector<CampaignBot::Stop> CampaignBot::WholeGame(int fromMode) {
    std::vector<Stop> plan;
    for (int mode = std::max(fromMode, 1); mode <= CareerLevelLoader::modeCount; ++mode)
        for (int level = 0; level < CareerLevelLoader::levelsPerMode; ++level) plan.push_back({Kind::Career, mode, level});
    for (int course = 0; course < ParkingCourseLoader::courseCount; ++course)
        plan.push_back({Kind::Parking, 0, course});
    for (int race = 0; race < DriftSceneBuilder::levelCount; ++race) plan.push_back({Kind::Drift, kDrift, race});
    return plan;
}

// When this returns false, plan is left as it was.
bool CampaignBot::PlanOfPlayArgument(std::string_view play, std::vector<Stop>& plan, std::string& error) {
    if (play == "campaign") {
        plan = WholeGame();
        return true;
    }
    if (play.rfind("campaign:", 0) != 0) {
        error = "not a campaign";
        return false;
    }
    const std::string_view mode = play.substr(9);
    for (int m = 1; m <= CareerLevelLoader::modeCount; ++m)
        if (mode == CareerLevelLoader::ModeName(m)) {
            // A first start opens City and Jungle; Snow and Dessert wait for the levels before them.
            if (m > 2) {
                error = fmt::format("campaign:{}: {} is locked at a first start; a campaign begins with city or jungle",
                                    mode, CareerLevelLoader::ModeTitle(m));
                return false;
            }
            plan = WholeGame(m);
            return true;
        }
    error = fmt::format("campaign:{}: no such career mode (city, jungle, snow, dessert)", mode);
    return false;
}

// The stream is kept by reference and must outlive the bot. An empty plan is complete at once,
// because PlanVisit needs a stop at plan_[next_]. Planning only queues actions; nothing is tapped
// before EndFrame runs.
CampaignBot::CampaignBot(std::vector<Stop> plan, std::ostream& out) : plan_(std::move(plan)), out_(out) {
    if (plan_.empty()) {
        outcome_ = Outcome::Completed;
        return;
    }
    PlanVisit();
}

CampaignBot::~CampaignBot() = default;

// Replaces the count rather than adding to it. The clamps keep the slot inside done_, and mode is
// ignored for parking and drift. Planning again drops the queue, so this belongs before the run,
// not in the middle of a visit.
void CampaignBot::CountFinished(Kind kind, int mode, int levels) {
    done_[static_cast<std::size_t>(kind == Kind::Parking ? kParking : kind == Kind::Drift ? kDrift : std::clamp(mode, 1, 4))] =
        std::clamp(levels, 0, kLastLevel);
    PlanVisit();  // the locks to try depend on the count
}

// The value changes when a parking course starts or ends, so the caller has to ask before each
// step.
float CampaignBot::frameSeconds() const { return parkingBot_ && driving_ ? 1.0f / 60.0f : 0.02f; }

void CampaignBot::Then(std::string what, std::function<Step()> run) { actions_.push_back({std::move(what), std::move(run)}); }

// A Button that is not interactable is waited for unless evenGreyed is set; an object without a
// Button is tapped as it is. The action ends with the press, and the pause set by Tap lets the
// menu react before the next action looks at it.
void CampaignBot::TapWhenShown(const std::string& name, bool evenGreyed) {
    Then(name + " to show", [this, name, evenGreyed] {
        GameObject* o = NameLookup::Find(name);
        auto* b = o ? o->GetComponent<Button>() : nullptr;
        if (!o || (b && !b->interactable && !evenGreyed)) return Step::Wait;
        return Tap(o) ? Step::Next : Step::Wait;
    });
}

// For conditions that may take time: asked again each frame, and failed only by the time limit in
// EndFrame, which reports this text.
void CampaignBot::Expect(std::string what, std::function<bool()> holds) {
    Then(std::move(what), [holds = std::move(holds)] { return holds() ? Step::Next : Step::Wait; });
}

// Asked once, without waiting, and false ends the run. It therefore belongs after a tap, whose
// 0.25 s pause is over by the time the question is put.
void CampaignBot::Check(std::string failure, std::function<bool()> holds) {
    Then(failure, [this, failure, holds = std::move(holds)] {
        if (holds()) return Step::Next;
        Fail(failure);
        return Step::Fail;
    });
}

// Sends only the press. EndFrame sends the release at the same point on its next call, so the
// pointer is down for a frame in between. False means there was no RectTransform to aim at and
// nothing was sent.
bool CampaignBot::Tap(GameObject* target) {
    auto* rt = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!rt) return false;
    tapAt_ = rt->ScreenCenter();
    EventSystem::InjectPointerDown(tapPointer_, tapAt_.x, tapAt_.y);
    tapping_ = 1;
    cooldown_ = kTapPause;
    return true;
}

// LevelOver leaves next_ alone on a failure, so the label put in front names the level that was
// lost.
void CampaignBot::Fail(std::string why) {
    outcome_ = Outcome::Failed;
    reason_ = plan_.empty() || next_ >= plan_.size() ? why : plan_[next_].Label() + ": " + why;
}

// One visit of the menu, from wherever the last level left the player to the next level driven.
void CampaignBot::PlanVisit() {
    actions_.clear();
    action_ = 0;
    waited_ = 0.0f;
    const Stop& stop = plan_[next_];
    // The splash hands over to the menu; a first start greets the new driver, who closes it.
    Expect("the menu", [] {
        return MainMenuHandler::instance && SceneManager::GetActiveScene().buildIndex() == MenuSceneBuilder::buildIndex;
    });
    Then("the title", [this] {
        // Closing the greeting returns Wait, so the step comes round again and passes only once
        // the main panel is up. A start without the greeting goes straight to that test.
        if (GameObject* welcome = NameLookup::Find("CreateAccountCloseBtn")) {
            Tap(welcome);
            return Step::Wait;
        }
        return ShownNamed("mainMenuPannel") ? Step::Next : Step::Wait;
    });
    TapWhenShown("MainMenuNextBtn");
    TapWhenShown("nextBtn");  // truck 0, owned from the first start
    Expect("the mode panel", [] { return ShownNamed("modePannel"); });
    // The mode locks, tried while the bot's own count says they must hold.
    if (Done(2) < 5) {
        // With 4 Jungle levels counted the Snow card must bring up the notice; with 5 this block
        // is left out. The count is read while planning, so done_ has to be current before
        // PlanVisit runs.
        TapWhenShown("SnowModeBtnPress");
        Check("Snow mode opened before five Jungle levels were finished",
              [] { return ShownNamed("modeLockPannelNotify") && !ShownNamed("levelPannel"); });
        // A notice left open could make the level panel step in PlanLevelList report a locked
        // mode.
        TapWhenShown("modeLockPannelBack");
    }
    if (Done(3) < 5) {
        TapWhenShown("DessertModeBtnPress");
        Check("Dessert mode opened before five Snow levels were finished",
              [] { return ShownNamed("modeLockPannelNotify") && !ShownNamed("levelPannel"); });
        TapWhenShown("modeLockPannelBack");
    }
    // Read before the level starts, so that LevelOver can print the gain. Coins that came in on
    // the way back from the last level are already in it.
    coinsBefore_ = ProfileStore::GetInt(ProfileKeys::Coins);
    if (stop.kind == Kind::Career) PlanCareer(stop);
    else if (stop.kind == Kind::Parking) PlanParking(stop);
    else PlanLevelList(stop);
}

// The mode card and the level list (career modes and the drift races share it): the next level
// still locked must refuse a tap, the first and the newest open ones must be chosen, then PLAY.
void CampaignBot::PlanLevelList(const Stop& s) {
    // With 3 levels finished, indices 0 to 2 are done and index 3 is the newest open one.
    const int open = std::min(Done(s.mode), kLastLevel);  // the newest level that must be open
    TapWhenShown(ModeCard(s.mode));
    // Either the list or the lock notice can answer the tap. Testing for both names the wrong lock
    // at once instead of running into the time limit.
    Then("the level panel", [this, s] {
        if (ShownNamed("levelPannel")) return Step::Next;
        if (ShownNamed("modeLockPannelNotify")) {
            Fail(ModeTitle(s.mode) + " mode stays locked though the levels that open it are finished");
            return Step::Fail;
        }
        return Step::Wait;
    });
    // The failure is only queued here and ends the run when its turn comes, after the mode locks
    // have been tried.
    if (s.level != open) {
        Then("", [this, s, open] {
            Fail(fmt::format("the campaign plays in order: level {} comes before level {}", open + 1, s.level + 1));
            return Step::Fail;
        });
        return;
    }
    // With open at 3 the tap goes to LevelBtnPress4, which the messages call level 5.
    if (open < kLastLevel) {
        // The next level is still locked: a tap on it must not choose it.
        TapWhenShown("LevelBtnPress" + std::to_string(open + 1), /*evenGreyed=*/true);
        Check(fmt::format("locked level {} of {} can be entered", open + 2, ModeTitle(s.mode)), [open] {
            return MainMenuHandler::selectedLevel != open + 1 &&
                   !ShownNamed(("all_HoverParent" + std::to_string(open + 1)).c_str());
        });
    }
    // Coming after the tap on the locked level, this also shows that the refused tap left the
    // selection alone.
    Check(fmt::format("the level list does not start on level {}, the newest open one", open + 1),
          [open] { return MainMenuHandler::selectedLevel == open; });
    // Choosing level 1 moves the selection away, so the later check on the newest level proves
    // that its own tap worked and not that it was still selected.
    if (open > 0) {
        TapWhenShown("LevelBtnPress0");
        Check(fmt::format("finished level 1 of {} cannot be entered again", ModeTitle(s.mode)),
              [] { return MainMenuHandler::selectedLevel == 0 && ShownNamed("all_HoverParent0"); });
    }
    TapWhenShown("LevelBtnPress" + std::to_string(open));
    Check(fmt::format("open level {} of {} cannot be entered", open + 1, ModeTitle(s.mode)), [open] {
        return MainMenuHandler::selectedLevel == open && ShownNamed(("all_HoverParent" + std::to_string(open)).c_str());
    });
    TapWhenShown("LevelNextBtn");
    if (s.kind == Kind::Drift) {
        // The scene must be up before the selection is compared. Without that comparison a wrong
        // level would be driven and counted as this stop. The stop is captured by value, since the
        // action runs long after this call.
        Then("the drift race to start", [this, s] {
            if (!DriftManager::instance || SceneManager::GetActiveScene().buildIndex() != DriftSceneBuilder::buildIndex)
                return Step::Wait;
            if (MainMenuHandler::selectedMode != kDrift || MainMenuHandler::selectedLevel != s.level) {
                Fail(fmt::format("the menu started mode {} level {} instead", MainMenuHandler::selectedMode,
                                 MainMenuHandler::selectedLevel + 1));
                return Step::Fail;
            }
            driftBot_ = std::make_unique<DriftBot>();
            driving_ = true;
            return Step::Next;
        });
    }
}

// PlanLevelList adds a start step only for drift races, so the career's own one follows here.
void CampaignBot::PlanCareer(const Stop& s) {
    PlanLevelList(s);
    if (s.level != std::min(Done(s.mode), kLastLevel)) return;  // the list already fails the run
    Then("the career level to start", [this, s] {
        GameManager* gm = GameManager::instance.get();
        if (!gm || SceneManager::GetActiveScene().buildIndex() != 2) return Step::Wait;
        if (MainMenuHandler::selectedMode != s.mode || MainMenuHandler::selectedLevel != s.level) {
            Fail(fmt::format("the menu started mode {} level {} instead", MainMenuHandler::selectedMode,
                             MainMenuHandler::selectedLevel + 1));
            return Step::Fail;
        }
        CareerLevelData level;
        std::vector<std::string> errors;
        const auto file = CareerLevelLoader::DefaultFolder() / CareerLevelLoader::FileName(s.mode, s.level);
        if (!CareerLevelLoader::LoadFile(file, level, errors)) {
            Fail("the level did not load: " + (errors.empty() ? file.string() : errors.front()));
            return Step::Fail;
        }
        careerBot_ = std::make_unique<CareerBot>(std::move(level));
        driving_ = true;
        return Step::Next;
    });
}

// Works like PlanLevelList, but a tap on an open course starts it with no separate play button, so
// finished courses are not tried again here.
void CampaignBot::PlanParking(const Stop& s) {
    const int open = std::min(Done(kParking), kLastLevel);
    TapWhenShown("ParkingModeBtnPress");
    Expect("the parking course list", [] { return Scene::FindObjectOfType<ParkingLevelSelection>() != nullptr; });
    if (s.level != open) {
        Then("", [this, s, open] {
            Fail(fmt::format("the campaign plays in order: course {} comes before course {}", open + 1, s.level + 1));
            return Step::Fail;
        });
        return;
    }
    if (open < kLastLevel) {
        TapWhenShown("LevelBtnPress" + std::to_string(open + 1), /*evenGreyed=*/true);
        // A locked course ignores the tap: no scene load follows.
        Then("", [this] {
            waited_ = 0.0f;
            // With the 0.25 s pause after the tap, the check comes about 0.75 s of real time after
            // the press.
            cooldown_ = 0.5f;  // room for a load the tap might have started
            return Step::Next;
        });
        Check(fmt::format("locked parking course {} can be entered", open + 2),
              [] { return !ParkingManager::instance && Scene::FindObjectOfType<ParkingLevelSelection>() != nullptr; });
    }
    TapWhenShown("LevelBtnPress" + std::to_string(open));
    Then("the parking course to start", [this, s] {
        if (!ParkingManager::instance) return Step::Wait;
        if (MainMenuHandler::selectedLevel != s.level) {
            Fail(fmt::format("the list started course {} instead", MainMenuHandler::selectedLevel + 1));
            return Step::Fail;
        }
        std::vector<std::string> errors;
        // The loader counts courses from 1, so level 0 loads course 1.
        std::optional<ParkingCourse> course = ParkingCourseLoader::Load(s.level + 1, &errors);
        if (!course) {
            Fail("the course did not load: " + (errors.empty() ? std::string("?") : errors.front()));
            return Step::Fail;
        }
        parkingBot_ = std::make_unique<ParkingBot>(*course);
        driving_ = true;
        return Step::Next;
    });
}

// Runs outside any queued action, so it may clear the queue. The reason is taken by value because
// the bot it came from is destroyed below.
void CampaignBot::LevelOver(bool won, std::string why, float seconds) {
    // This reference still means the stop just played after next_ has moved on.
    const Stop& stop = plan_[next_];
    const int coins = ProfileStore::GetInt(ProfileKeys::Coins);
    driving_ = false;
    actions_.clear();
    action_ = 0;
    waited_ = 0.0f;
    if (won) {
        out_ << fmt::format("campaign: {} completed time={:.1f}s coins={:+} total={}", stop.Label(), seconds,
                            coins - coinsBefore_, coins)
             << std::endl;
        ++finished_;
        int& count = done_[static_cast<std::size_t>(stop.kind == Kind::Parking ? kParking : stop.mode)];  // drift: 6
        count = std::min(count + 1, kLastLevel);
        attempt_ = 0;
        ++next_;
    } else {
        out_ << fmt::format("campaign: {} failed ({})", stop.Label(), why) << std::endl;
        // The first failure makes attempt_ 1 and leaves next_ where it is, so the next visit plans
        // the same level again. The second makes it 2 and ends the run without going back to the
        // menu.
        if (++attempt_ >= 2) {
            Fail("failed twice: " + why);
            return;
        }
    }
    // Back to the menu by the results' own button: the career's home, the parking's menu (a
    // level given up on is paused first, and a parking prize is claimed first).
    const bool parking = stop.kind == Kind::Parking, drift = stop.kind == Kind::Drift;
    careerBot_.reset();
    parkingBot_.reset();
    driftBot_.reset();
    const int levelScene = SceneManager::GetActiveScene().buildIndex();
    // A change of scene is the sign of success, whichever button caused it. sinceTap starts at 99
    // so that the first tap need not wait, and the mutable lambda keeps it between calls. It does
    // not grow during the 0.25 s pause after a tap, so repeats come about 1.75 s apart.
    Then("the results' way back to the menu", [this, parking, drift, levelScene, sinceTap = 99.0f]() mutable {
        if (SceneManager::GetActiveScene().buildIndex() != levelScene) return Step::Next;
        // Tapped again now and then, should a closing banner or panel have taken a tap.
        sinceTap += Time::unscaledDeltaTime;
        if (sinceTap < 1.5f) return Step::Wait;
        if (parking) {
            ParkingManager* pm = ParkingManager::instance.get();
            GameObject* prize = pm ? pm->playerUnlockPannel.get() : nullptr;
            auto* claim = Shown(prize) ? prize->GetComponentInChildren<Button>() : nullptr;
            if (claim) {
                Tap(&claim->gameObject());
                sinceTap = 0.0f;
                return Step::Wait;
            }
        }
        // Order matters: pause is tapped only when the first button is missing or greyed, and a
        // later round can then find the first one.
        const char* names[] = {parking ? "MenuBtnPress" : drift ? "Home" : "HomeBtn", "PauseBtnPress"};
        for (const char* name : names)
            if (GameObject* o = NameLookup::Find(name)) {
                auto* b = o->GetComponent<Button>();
                if (b && !b->interactable) continue;
                Tap(o);
                sinceTap = 0.0f;
                return Step::Wait;
            }
        return Step::Wait;
    });
    if (next_ >= plan_.size()) {
        // The run is complete only once the last level's scene has been left.
        Then("", [this] {
            outcome_ = Outcome::Completed;
            return Step::Next;
        });
        return;
    }
    // PlanVisit clears actions_, which would destroy the function being run, so the action only
    // raises a flag and EndFrame plans afterwards.
    Then("", [this] {
        replan_ = true;  // a new visit of the menu, planned once this action is over
        return Step::Next;
    });
}

// The release of the last press comes first, even when a level bot has just taken over. After that
// a frame goes either to the level bot or to one queued action.
void CampaignBot::EndFrame() {
    if (outcome_ != Outcome::Running) return;
    if (tapping_ == 1) {
        EventSystem::InjectPointerUp(tapPointer_, tapAt_.x, tapAt_.y);
        tapping_ = 0;
    }
    if (driving_) {
        if (careerBot_) {
            careerBot_->EndFrame();
            if (careerBot_->outcome() != CareerBot::Outcome::Running) {
                GameManager* gm = GameManager::instance.get();
                const float seconds = gm && gm->gameTimerScript ? gm->gameTimerScript->totalTime : careerBot_->elapsed();
                LevelOver(careerBot_->outcome() == CareerBot::Outcome::Completed, careerBot_->reason(), seconds);
            }
        } else if (driftBot_) {
            driftBot_->EndFrame();
            if (driftBot_->outcome() != DriftBot::Outcome::Running) {
                // A race is won in first or second place; a later place leaves the next race locked.
                const bool finished = driftBot_->outcome() == DriftBot::Outcome::Finished;
                const int place = driftBot_->place();
                // Finishing in place 3 counts as a failure with that place as its reason; an
                // unfinished race without a reason is reported as out of time.
                LevelOver(finished && place >= 1 && place < 3,
                          finished ? fmt::format("finished in place {}", place)
                                   : (driftBot_->reason().empty() ? std::string("out of time") : driftBot_->reason()),
                          driftBot_->elapsed());
            }
        } else if (parkingBot_) {
            parkingBot_->EndFrame();
            if (parkingBot_->outcome() != ParkingBot::Outcome::Running)
                LevelOver(parkingBot_->outcome() == ParkingBot::Outcome::Completed, parkingBot_->reason(),
                          parkingBot_->elapsed());
        }
        return;
    }
    // Unscaled time keeps the pauses and the limit running while the game's time scale is 0. Time
    // spent in a pause is not added to waited_.
    cooldown_ -= Time::unscaledDeltaTime;
    if (cooldown_ > 0.0f || action_ >= actions_.size()) return;
    waited_ += Time::unscaledDeltaTime;
    if (waited_ > menuLimitSeconds) {
        Fail("waited " + fmt::format("{:.0f}", menuLimitSeconds) + " s for " + actions_[action_].what);
        return;
    }
    const Step step = actions_[action_].run();
    // The action may have ended the run itself, through Fail or by completing it.
    if (outcome_ != Outcome::Running) return;
    if (step == Step::Next) {
        ++action_;
        waited_ = 0.0f;
    }
    if (replan_) {
        replan_ = false;
        PlanVisit();
        cooldown_ = kTapPause;
    }
}

// Returns 2 when the profile has been played before, 1 when the run fails or the game quits, and 0
// when the plan is completed.
int PlayCampaign(Engine& engine, std::ostream& out, std::vector<CampaignBot::Stop> plan) {
    if (ProfileStore::HasKey(ProfileKeys::IsGameStartedFirstTime)) {
        out << "result: failed campaign the profile has been played before; the campaign starts from a first start "
               "(give --profile a new file)"
            << std::endl;
        return 2;
    }
    if (!engine.GetSubsystem<EventSystem>()) UISystem::Install(engine);
    if (!engine.GetSubsystem<PhysicsWorld>()) engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    Time::timeScale = 1.0f;
    if (!SceneManager::IsRegistered(DriftSceneBuilder::buildIndex)) {
        // Without the drift scene (a build or test that leaves it out) the races are left out.
        std::erase_if(plan, [](const CampaignBot::Stop& s) { return s.kind == CampaignBot::Kind::Drift; });
        out << "campaign: the drift races are left out: this build has no drift race scene" << std::endl;
    }
    // Counted after the races may have been dropped, and before the plan is moved into the bot and
    // leaves this vector empty.
    const std::size_t levels = plan.size();
    CampaignBot* bot = engine.AddSubsystem(std::make_unique<CampaignBot>(std::move(plan), out));
    // The bot is added before the first scene loads. A quit ends the loop with the bot still
    // running, which is reported below as a failure.
    engine.LoadSceneNow(0);
    while (bot->outcome() == CampaignBot::Outcome::Running && !engine.quitRequested) engine.Step(bot->frameSeconds());
    const int coins = ProfileStore::GetInt(ProfileKeys::Coins);
    if (bot->outcome() == CampaignBot::Outcome::Completed) {
        out << fmt::format("result: completed campaign levels={} coins={}", levels, coins) << std::endl;
        return 0;
    }
    out << fmt::format("result: failed campaign after {} of {} levels: {} coins={}", bot->finished(), levels,
                       engine.quitRequested ? std::string("the game quit") : bot->reason(), coins)
        << std::endl;
    return 1;
}

}  // namespace haulage

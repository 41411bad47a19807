#pragma once
// A player who plays the whole game from its first start: from the splash it goes through
// the menu with taps on what the screen shows (title, garage, mode cards, level list, play),
// and hands the driving to the level bots (CareerBot, ParkingBot). It plays every career level
// in order (City, Jungle, Snow, Dessert), then the parking courses and the drift races, and keeps its own count of
// what it has finished, so that it can tell when the menu's locks disagree: before each level it
// tries the next mode or level that should still be locked (the mode's notice must come up, the
// level list must keep its selection) and then picks the one that should be open (it must be
// entered). A level that fails is tried once more from the menu; a second failure ends the run.
//
//   haulage --headless --play campaign   ->   PlayCampaign(engine, std::cout)
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class CareerBot;
class DriftBot;
class GameObject;
class ParkingBot;

class CampaignBot : public Subsystem {
public:
    enum class Outcome { Running, Completed, Failed };
    enum class Kind { Career, Parking, Drift };
    struct Stop {
        Kind kind = Kind::Career;
        int mode = 1;   // career: 1 City, 2 Jungle, 3 Snow, 4 Dessert; drift: 6
        int level = 0;  // 0-based
        std::string Label() const;
    };

    // Every career level in order from the mode `fromMode` on (1: the whole career), then every
    // parking course, then every drift race.
    static std::vector<Stop> WholeGame(int fromMode = 1);
    // The plan of a --play argument: "campaign" (the whole game) or "campaign:MODE" (from that
    // career mode on); false when it names no campaign (`error` then says why).
    static bool PlanOfPlayArgument(std::string_view play, std::vector<Stop>& plan, std::string& error);

    CampaignBot(std::vector<Stop> plan, std::ostream& out);
    ~CampaignBot() override;

    // Game seconds a menu visit may take (the splash alone takes ten) before the run gives up.
    float menuLimitSeconds = 60.0f;

    void EndFrame() override;

    // A campaign taken up part way: `levels` of a career mode (or of the parking courses) that
    // count as finished already, so that their locks are expected open.
    void CountFinished(Kind kind, int mode, int levels);

    Outcome outcome() const { return outcome_; }
    // True while a level bot drives a level the menu started.
    bool driving() const { return driving_; }
    const std::string& reason() const { return reason_; }
    int finished() const { return finished_; }
    // Frame length the run should step at now (the parking bot drives at 60 Hz).
    float frameSeconds() const;

private:
    enum class Step { Next, Wait, Fail };
    struct Action {
        std::string what;  // for the failure line: what was waited for
        std::function<Step()> run;
    };
    void PlanVisit();
    void PlanLevelList(const Stop& s);
    void PlanCareer(const Stop& s);
    void PlanParking(const Stop& s);
    void Then(std::string what, std::function<Step()> run);
    // Taps the shown object of that name once it takes presses (or at once, to try a lock).
    void TapWhenShown(const std::string& name, bool evenGreyed = false);
    void Expect(std::string what, std::function<bool()> holds);
    void Check(std::string failure, std::function<bool()> holds);
    bool Tap(GameObject* target);
    void Fail(std::string why);
    void LevelOver(bool won, std::string why, float seconds);

    // What the bot has finished so far, by its own count: the locks it expects.
    int Done(int mode) const { return done_[static_cast<std::size_t>(mode)]; }

    std::vector<Stop> plan_;
    std::size_t next_ = 0;  // index in plan_ of the stop being played
    std::ostream& out_;
    std::vector<Action> actions_;
    std::size_t action_ = 0;
    float waited_ = 0.0f, cooldown_ = 0.0f;
    int tapping_ = 0;
    Vec2 tapAt_{0.0f};
    int tapPointer_ = 9310;
    int attempt_ = 0;
    int coinsBefore_ = 0;
    int finished_ = 0;
    std::vector<int> done_ = std::vector<int>(7, 0);  // by mode number; parking at index 5, drift 6
    // The level bots drive the truck; this bot steps them itself, one level at a time.
    std::unique_ptr<CareerBot> careerBot_;
    std::unique_ptr<ParkingBot> parkingBot_;
    std::unique_ptr<DriftBot> driftBot_;
    bool driving_ = false;
    bool replan_ = false;
    Outcome outcome_ = Outcome::Running;
    std::string reason_;
};

// Plays `plan` (the whole game unless given) on `engine` from the splash, with the profile in
// use, which must be a first start. Adds what the run needs (physics, touches) when the engine
// lacks it, writes one line per level and, last, "result: completed campaign ..." or "result:
// failed campaign ...". Returns 0 only when every level of the plan was finished.
int PlayCampaign(Engine& engine, std::ostream& out, std::vector<CampaignBot::Stop> plan = CampaignBot::WholeGame());

}  // namespace haulage

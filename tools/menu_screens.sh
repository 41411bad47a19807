#!/usr/bin/env bash
# Pictures of every menu screen, as a new player walks through them, on a wide phone (20:9),
# a phone (16:9) and a tablet (4:3): OUTDIR/WxH/NN-screen.png, for looking at.
#   tools/menu_screens.sh OUTDIR [HAULAGE]   (HAULAGE: the game binary, default build/release/bin/haulage)
# Needs no display: it renders offscreen (SDL_VIDEODRIVER=offscreen).
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 OUTDIR [HAULAGE]" >&2
    exit 2
fi
out=$1
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${2:-${HAULAGE:-$here/build/release/bin/haulage}}
walk() {  # the taps of a first start, one `shot` a screen; @ is the picture folder
    cat <<'SCRIPT'
wait 1
shot @/01-welcome.png
click BrowseBtn
wait 0.5
shot @/02-pictures.png
click CreateAccountCloseBtn
wait 0.5
shot @/03-title.png
click SettingBtnPress
wait 0.5
shot @/04-settings-controls.png
click PrivacyBtnPress
wait 0.3
shot @/05-settings-privacy.png
click AudioBtnPress
wait 0.3
shot @/06-settings-audio.png
click GraphicsBtnPress
wait 0.3
shot @/07-settings-graphics.png
click SettingBtnBack
click AchivementBtnPress
wait 0.5
shot @/08-achievements.png
click DailyRewardBtnPress
wait 0.5
shot @/09-daily-rewards.png
click IncreaseDailyRewardDay
wait 0.5
shot @/10-daily-rewards-claimed.png
click DailyRewardCloseBtn
click CoinsPlusBtnPress
wait 0.5
shot @/11-more-coins.png
click coinsPlusBackBtn
click WatchVideoBtnPress
wait 0.5
shot @/12-free-coins.png
click WatchVideoNoPress
click rateButton
wait 0.5
shot @/13-pop-up.png
click no
click MainMenuNextBtn
wait 1
shot @/14-garage.png
click RightArrowTruck
wait 1
shot @/15-garage-truck-for-sale.png
click LeftArrowTruck
wait 1
click UpgradeBtnPress
wait 1
shot @/16-upgrades.png
click UpgradeBtnBack
click CustomizeBtn
wait 1
shot @/17-paint-shop.png
click TextureBtnPress1
wait 0.5
shot @/18-paint-shop-preview.png
click CustomizeBackBtn
wait 0.5
click nextBtn
wait 0.5
shot @/19-modes.png
click SnowModeBtnPress
wait 0.5
shot @/20-snow-locked.png
click modeLockPannelBack
click CityModeBtnPress
wait 0.5
shot @/21-levels-city.png
click LevelBackBtn
click JungleModeBtnPress
wait 0.5
shot @/22-levels-jungle.png
click ModeLevelBtnPress4
wait 0.5
shot @/23-dessert-tab-locked.png
click modeLockPannelBack
click LevelBackBtn
click DriftModeBtnPress
wait 0.5
shot @/24-levels-drift.png
click LevelBackBtn
click CityModeBtnPress
wait 0.5
click LevelNextBtn
wait 0.05
shot @/25-loading.png
SCRIPT
}
fail=0
for size in 2400x1080 1920x1080 1440x1080; do
    dir="$out/$size"
    mkdir -p "$dir"
    rm -f "$dir/profile.db"*
    walk | sed "s#@#$dir#" > "$dir/walk.txt"
    if ! SDL_VIDEODRIVER=offscreen "$bin" --log-level warn --scene 1 --size "$size" --profile "$dir/profile.db" \
        --events "$dir/events.jsonl" --script "$dir/walk.txt"; then
        echo "$size: the walk stopped" >&2
        fail=1
    fi
done
exit $fail

#!/usr/bin/env bash
# Takes every picture in docs/screenshots/ again from the scenarios that show those windows: builds
# the Windows tree, runs the scenarios under Wine with their pictures going to a folder of their
# own, and copies each committed picture's new version over it. Ends with the failure exit when a
# scenario failed or a committed picture was not taken again (both are named).
# Usage: tools/screenshots.sh
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
docs="$here/docs/screenshots"
build="$here/build/windows"

bash "$here/tools/build.sh" windows || exit 1
taken=$(mktemp -d /tmp/nimbra-screenshots.XXXXXX)
trap 'rm -rf "$taken"' EXIT

# A committed picture and the one a scenario takes of the same window, where the names differ;
# every other committed picture keeps the name its scenario gives it.
declare -A source_of=(
  [main-window-windows.png]=page-0.png
  [main-window-internet-explorer.png]=page-1.png
  [main-window-other-programs.png]=page-2.png
  [main-window-files-encryption.png]=page-3.png
  [main-window-autorun-manager.png]=page-4.png
  [main-window-scripts.png]=page-5.png
  [main-window-settings.png]=page-6.png
  [main-window-wipe-files.png]=page-7.png
  [page-other-programs.png]=wash-page-2.png
  [page-windows-all-items.png]=wash-page-0.png
)
scenarios='main_window|wash_pages|help_windows|display_scale|autorun_page|profile_dialogs'
scenarios+='|lock_screen|script_page|settings_page|tool_pages|tray|preview_window|abort|browsers_page'
scenarios+='|context_menu'

status=0
# One at a time: two scenarios started together can take the same virtual screen.
NIMBRA_SCREENSHOTS="$taken" ctest --test-dir "$build" -R "^e2e_($scenarios)\$" \
  --output-on-failure || status=1

for committed in "$docs"/*.png; do
  name=$(basename "$committed")
  picture="$taken/${source_of[$name]:-$name}"
  if [ -s "$picture" ]; then
    cp "$picture" "$committed"
    echo "taken again: $name"
  else
    echo "NOT taken again: $name (no $(basename "$picture") from the scenarios)"
    status=1
  fi
done
exit "$status"

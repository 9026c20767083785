# Sourced by the end-to-end scenarios: a counted check and its tallies, and readers of the
# prefix they run in.
passed=0
failed=0

check() { # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
    return 1
  fi
}

# --- The prefix's registry, read from Wine's own files once the server has written them back
# (callers set $wine and $wineserver).

wine_text() { # the output of a Windows command, without carriage returns
  "$wine" "$@" 2>/dev/null | tr -d '\r'
}

# The key names of HKEY_CURRENT_USER, one a line, as Wine keeps them ("Software\\Microsoft...").
user_keys() {
  "$wineserver" -w
  sed -n 's/^\[\(.*\)\] [0-9]*$/\1/p' "$WINEPREFIX/user.reg" | sort
}

# The value lines of one key of HKEY_CURRENT_USER, the default value's ("@=") included.
user_values() {
  "$wineserver" -w
  # Through the environment: awk -v would read the doubled backslashes as escapes.
  HEADER="[${1//\\/\\\\}] " awk 'index($0, ENVIRON["HEADER"]) == 1 { inside = 1; next }
                          /^\[/ { inside = 0 }
                          inside && /^"|^@/ { print }' "$WINEPREFIX/user.reg"
}

# Keys against the list the scenario took with keys_after=$(user_keys); values as whole lines.
has_key() { grep -qxF "${1//\\/\\\\}" <<<"$keys_after"; }
lacks_key() { ! has_key "$1"; }
has_value() { grep -qxF "$2" <<<"$(user_values "$1")"; }
lacks_value() { ! grep -q "^\"$2\"=" <<<"$(user_values "$1")"; }

# One section of wash check boxes for the settings file: Option_0 .. Option_(COUNT-1), the indexes
# given checked. The options after them, up to Option_39, are written unchecked, so that a scenario
# runs the items it names when a section grows. Usage: option_section SECTION COUNT [INDEX...]
option_section() {
  local section=$1 count=$2 i
  shift 2
  printf '[%s]\r\n' "$section"
  for i in $(seq 0 $((count > 40 ? count - 1 : 39))); do
    if [[ " $* " == *" $i "* ]]; then printf 'Option_%s=1\r\n' "$i"; else printf 'Option_%s=0\r\n' "$i"; fi
  done
}

# A Windows path of drive C: as a path of this machine (callers set $c to the prefix's drive_c).
unix_path() {
  local p=${1//\\//}
  echo "$c/${p:3}"
}

# The wineserver beside a Wine loader (Debian keeps it in Wine's library folder otherwise).
wineserver_of() {
  local server
  server="$(dirname "$1")/wineserver"
  [ -x "$server" ] && echo "$server" || echo /usr/lib/wine/wineserver
}

# A wash walks every fixed drive: a scenario that runs one stops unless the prefix maps nothing but
# its own C:. Usage: only_drive_c SCENARIO_NAME
only_drive_c() {
  local drive
  for drive in "$WINEPREFIX"/dosdevices/?:; do
    if [ "$(basename "$drive")" != "c:" ]; then
      echo "$1: refusing to run, the prefix maps $(basename "$drive")"
      exit 1
    fi
  done
}

# Starts the file holder (the scenario's holder.exe) on a Windows path and waits until it holds the
# file, which it does until "$dir/release" exists; its ready flag is "$dir/FLAG". Sets holder_pid.
# Usage: start_holder WINDOWS_PATH FLAG   (callers set $dir, $win_dir and $wine)
start_holder() {
  "$wine" "$win_dir\\holder.exe" "$1" "$win_dir\\$2" "$win_dir\\release" >/dev/null 2>&1 &
  holder_pid=$!
  for _ in $(seq 1 300); do
    [ -e "$dir/$2" ] && break
    sleep 0.1
  done
  check "a second process holds $1" test -e "$dir/$2"
}

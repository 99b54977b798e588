# Helpers the scripts in scripts/ share. Source it by its path beside the
# script, before anything changes the directory:
#
#   . "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#
# It sets `root` to the repository and defines:
#
#   find_root_runner [--no-prompt]   sets as_root to what runs a command as
#                                    root: nothing for root, else sudo
#                                    (sudo -n with --no-prompt, and only when
#                                    it needs no password); fails otherwise
#   apt_install PACKAGE...           apt-get update and install, as root
#   wait_until SECONDS COMMAND...    runs COMMAND every 0.1 s until it
#                                    succeeds; fails when the time is up
#   stop_process PID                 kills PID and reaps it, quietly
#   cleanup_on_exit                  on exit (and on INT or TERM, as 130):
#                                    runs the script's own cleanup_extra if
#                                    it defines one, stops the Xvfb that
#                                    start_xvfb started and removes $scratch
#   start_xvfb DIR                   a private X server on a free display;
#                                    sets xvfb_pid and display (":N")
#   install_web_harness DIR          the web tier's npm packages into
#                                    tests/web/node_modules, from its lock
#                                    file, when it changed (npm's cache in
#                                    DIR outside CI)
#   new_game_save_bytes              prints the size of a new game's save,
#                                    as the sources state the record count
#                                    and the record size

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
as_root=()
xvfb_pid=
display=
scratch=

find_root_runner() {
  as_root=()
  [[ $(id -u) -eq 0 ]] && return 0
  command -v sudo >/dev/null 2>&1 || return 1
  if [[ ${1:-} == --no-prompt ]]; then
    sudo -n true 2>/dev/null || return 1
    as_root=(sudo -n)
  else
    as_root=(sudo)
  fi
}

apt_install() {
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -q --no-install-recommends "$@"
}

wait_until() {
  local tries=$(($1 * 10))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

stop_process() {
  [[ -n ${1:-} ]] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

lib_cleanup() {
  if declare -F cleanup_extra >/dev/null; then
    cleanup_extra
  fi
  stop_process "$xvfb_pid"
  xvfb_pid=
  if [[ -n $scratch ]]; then
    rm -rf "$scratch"
  fi
}

cleanup_on_exit() {
  trap lib_cleanup EXIT
  trap 'exit 130' INT TERM
}

xvfb_ready() {  # the display file is written, or the server is gone
  [[ -s $1/display ]] || ! kill -0 "$xvfb_pid" 2>/dev/null
}

# -displayfd: Xvfb picks a free display and writes its number to fd 3 once
# it accepts clients, so scripts running side by side never collide.
# -noreset: otherwise the server resets whenever its last client leaves and
# refuses the next window meanwhile.
start_xvfb() {
  local dir=$1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_until 30 xvfb_ready "$dir"
  display=$(head -n 1 "$dir/display" 2>/dev/null)
  if [[ -z $display ]]; then
    echo "${0##*/}: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    return 1
  fi
  display=":$display"
}

install_web_harness() {
  if ! command -v npm >/dev/null 2>&1; then
    find_root_runner || { echo "${0##*/}: npm is missing and neither root nor sudo to install it" >&2; return 1; }
    apt_install npm || return 1
  fi
  local cache=$1/npm-cache
  [[ ${CI:-} == true ]] && cache=${npm_config_cache:-$HOME/.npm}
  local stamp=$root/tests/web/node_modules/.installed-lock.json
  cmp -s "$root/tests/web/package-lock.json" "$stamp" 2>/dev/null && return 0
  (cd "$root/tests/web" && npm_config_cache=$cache npm ci --no-audit --no-fund --loglevel=error) || return 1
  cp "$root/tests/web/package-lock.json" "$stamp"
}

# DEFAULT_WORLD_RECORDS records of OBJECT_RECORD_SIZE bytes each, read from
# where the game states them, so that a new record needs no script changed.
new_game_save_bytes() {
  local records size
  records=$(sed -n 's/^const size_t DEFAULT_WORLD_RECORDS = \([0-9]*\);.*/\1/p' \
    "$root/src/objects/default_world.cpp")
  size=$(sed -n 's/^const int OBJECT_RECORD_SIZE = \([0-9]*\);.*/\1/p' "$root/src/core/object_record.h")
  [[ -n $records && -n $size ]] || { echo "${0##*/}: no record count or size in src/" >&2; return 1; }
  echo $((records * size))
}

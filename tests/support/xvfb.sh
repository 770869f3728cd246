# A private X server for the end-to-end scripts; source it, then call
#   open_work_folder    sets work to a fresh temporary folder; when the script ends, the program
#                       (program_pid), the server and the folder go away
#   start_xvfb FOLDER   starts Xvfb, sets server_pid and display (":N"), keeps its log in FOLDER
# Xvfb picks a free display number itself and writes it to the given descriptor, so scripts
# running side by side never share or race for a server.
open_work_folder() {
  work=$(mktemp -d)
  server_pid="" program_pid=""
  trap close_work_folder EXIT
}

close_work_folder() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}

start_xvfb() {
  local folder=$1
  # -noreset: a server resets when its last client leaves, and a program started in that moment
  # cannot connect ("could not connect to display"), as when one program is closed and the next
  # started.
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" \
    >"$folder/xvfb.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    [[ -s $folder/display ]] && break
    sleep 0.1
  done
  [[ -s $folder/display ]] || { echo "Xvfb did not start"; cat "$folder/xvfb.log"; return 1; }
  display=:$(head -n1 "$folder/display")
}

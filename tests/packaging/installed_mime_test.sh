#!/usr/bin/env bash
# The quantity list's file type as a desktop sees it, from the Debian package unpacked into a
# temporary root and registered in a temporary XDG_DATA_HOME: shared-mime-info names a .qlist
# file (and a list file under another name, by its first line), the desktop entry is the
# type's default application, and xdg-open on a list file under a private Xvfb starts Qelvaro
# with the list window showing that list; the launcher takes a path relative to its caller.
#
# usage: installed_mime_test.sh PACKAGE.deb DESKTOP_ID
set -euo pipefail
package=$(readlink -f "$1")
desktop_id=$2
type=application/x-qelvaro-list
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"

open_work_folder
opened_pid=""
trap '[[ -n $opened_pid ]] && kill "$opened_pid" 2>/dev/null; close_work_folder' EXIT

dpkg-deb -x "$package" "$work/root"
share=$work/root/usr/share
[[ -f $share/mime/packages/$desktop_id.xml ]] || { echo "no MIME type in the package"; exit 1; }
[[ -f $share/icons/hicolor/scalable/mimetypes/${type/\//-}.svg ]] ||
  { echo "no icon for the list file in the package"; exit 1; }

# The user's own data folder, as a desktop registers a program installed in the home folder.
# The desktop entry starts the unpacked launcher, which is what /usr/bin/qelvaro is once
# installed.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
cp "$share/mime/packages/$desktop_id.xml" "$XDG_DATA_HOME/mime/packages/"
update-mime-database "$XDG_DATA_HOME/mime"
sed -e "s|^Exec=qelvaro |Exec=$work/root/usr/bin/qelvaro |" -e '/^Path=/d' \
  "$share/applications/$desktop_id.desktop" >"$XDG_DATA_HOME/applications/$desktop_id.desktop"
grep -q "^Exec=$work/root/usr/bin/qelvaro %f$" "$XDG_DATA_HOME/applications/$desktop_id.desktop" ||
  { echo "the desktop entry does not pass the file on"; exit 1; }
update-desktop-database "$XDG_DATA_HOME/applications"

mkdir "$work/lists"
printf 'qelvaro-list\t1\nrow\tKZ-3\t球\tm\t2\t1\t0\t\t无\t\t\t1\n' >"$work/lists/columns.qlist"
cp "$work/lists/columns.qlist" "$work/lists/columns-copy"

# xdg-utils asks GLib's gio on a GNOME desktop; without a known desktop it would ask file(1),
# which knows no types but the system's.
export XDG_CURRENT_DESKTOP=GNOME
check() {
  local what=$1 got=$2 wanted=$3
  [[ $got == "$wanted" ]] || { echo "$what: '$got', wanted '$wanted'"; exit 1; }
}
check "type of columns.qlist" "$(xdg-mime query filetype "$work/lists/columns.qlist")" "$type"
check "type of a list without its suffix" \
  "$(xdg-mime query filetype "$work/lists/columns-copy")" "$type"
check "default application" "$(xdg-mime query default "$type")" "$desktop_id.desktop"

start_xvfb "$work" || exit 1
export DISPLAY=$display
unset QT_QPA_PLATFORM
(cd "$work/lists" && xdg-open columns.qlist) >"$work/open.log" 2>&1 ||
  { echo "xdg-open failed"; cat "$work/open.log"; exit 1; }

# The list window, titled with the file's name, and the main window beside it.
list_window=""
for _ in $(seq 600); do
  list_window=$(xdotool search --onlyvisible --name 'columns\.qlist' 2>/dev/null | head -1) &&
    [[ -n $list_window ]] && break
  sleep 0.1
done
[[ -n $list_window ]] ||
  { echo "no list window titled columns.qlist on $DISPLAY"; cat "$work/open.log"; exit 1; }
opened_pid=$(xdotool getwindowpid "$list_window")
xdotool search --onlyvisible --name '^Qelvaro$' >/dev/null ||
  { echo "the main window is not showing"; exit 1; }
kill "$opened_pid"
opened_pid=""

# The launcher itself, given a list by a path relative to the caller's folder: it changes into
# the data folder before the program starts, so it must pass the path on made absolute.
cp "$work/lists/columns.qlist" "$work/lists/relative.qlist"
(cd "$work/lists" && exec "$work/root/usr/bin/qelvaro" relative.qlist) >"$work/launcher.log" 2>&1 &
program_pid=$!
relative_window=""
for _ in $(seq 150); do
  relative_window=$(xdotool search --onlyvisible --name 'relative\.qlist' 2>/dev/null | head -1) &&
    [[ -n $relative_window ]] && break
  sleep 0.1
done
[[ -n $relative_window ]] ||
  { echo "the launcher did not open relative.qlist"; cat "$work/launcher.log"; exit 1; }
echo "type $type, default $desktop_id.desktop; xdg-open showed window $list_window;" \
  "the launcher opened a relative path"

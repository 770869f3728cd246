# Reads tests/ui/main_window/form1_layout.txt for the end-to-end scripts; source it, then call
#   form1_place NAME   prints "left top width height" as listed (inside the container)
#   form1_client NAME  prints "left top width height" in the window's client area
form1_layout_file="$(dirname "${BASH_SOURCE[0]}")/../ui/main_window/form1_layout.txt"

form1_place() {
  awk -v name="$1" '$1 == name { print $3, $4, $5, $6; found = 1 } END { exit !found }' \
    "$form1_layout_file"
}

form1_client() {
  awk -v name="$1" '
    !/^#/ && NF == 6 { container[$1] = $2; left[$1] = $3; top[$1] = $4; width[$1] = $5; height[$1] = $6 }
    END {
      if (!(name in left)) exit 1
      x = 0; y = 0
      for (control = name; control != "Form1"; control = container[control]) {
        if (!(control in left)) exit 1
        x += left[control]; y += top[control]
      }
      print x, y, width[name], height[name]
    }' "$form1_layout_file"
}

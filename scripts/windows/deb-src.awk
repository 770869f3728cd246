# Prints each stanza of a deb822 .sources file that names Debian's archive for binary packages
# (Types: deb), as a deb-src stanza; comments are left out.
BEGIN { RS = ""; ORS = "" }
{
  n = split($0, lines, "\n")
  binary = 0; debian = 0; stanza = ""
  for (i = 1; i <= n; i++) {
    if (lines[i] ~ /^[ \t]*#/) continue
    if (lines[i] ~ /^Types:/) {
      if (lines[i] ~ /[ \t]deb([ \t]|$)/) binary = 1
      lines[i] = "Types: deb-src"
    }
    if (lines[i] ~ /^URIs:.*debian/) debian = 1
    stanza = stanza lines[i] "\n"
  }
  if (binary && debian) print stanza "\n"
}

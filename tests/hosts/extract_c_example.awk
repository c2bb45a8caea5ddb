# Writes the C program (the ```c block holding main) under the "## <want>"
# heading of a Markdown page to the file out.
/^## / { heading = substr($0, 4); next }
/^```c$/ { inBlock = 1; block = ""; next }
/^```$/ && inBlock {
  inBlock = 0
  if (heading == want && block ~ /int main\(/) { printf "%s", block > out; found = 1 }
  next
}
inBlock { block = block $0 "\n" }
END { if (!found) { print "no C program under ## " want > "/dev/stderr"; exit 1 } }

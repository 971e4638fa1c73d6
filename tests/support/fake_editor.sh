#!/bin/sh
# Stands in for the developer's text editor in tests (set as $VISUAL): appends one line to each
# file it is given, naming the file's place on its command line, and ends.
n=0
for file in "$@"; do
    n=$((n + 1))
    printf -- '-- edited %d\n' "$n" >> "$file" || exit 1
done

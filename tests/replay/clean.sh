# Sourced by the replay scripts: the sample game plays clean. A run's console (its standard
# output and error, each in a file) holds no error line: no "ERROR: " of the engine or the game
# (a missing file, a layout tag a class misses, a script fault) and none the harness tells (a
# text of a missing string id, a placeholder picture, a sound no list has).
#   expect_clean <what> <console file>...
expect_clean() {
  local what="$1" faults
  shift
  faults="$(grep -n -e 'ERROR: ' -e '^Error: ' "$@" /dev/null || true)"
  if [ -n "$faults" ]; then
    {
      echo "FAIL: $what did not play clean; its console has these faults (file:line: text):"
      echo "$faults" | head -40 | sed 's/^/  /'
    } >&2
    return 1
  fi
}

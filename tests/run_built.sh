# Sourced by the test scripts: starts a built program as the C++ tests do
# (tests/program_command.h). When the build is cross-compiled, the program
# runs under the emulator named by YY_TEST_EMULATOR, and under faketime it
# preloads the target machine's libfaketime, YY_TEST_EMULATED_FAKETIME,
# while the emulator itself runs on the real clock (and without faketime's
# shared semaphore, whose layout a 32-bit target does not share).
# Usage: run_built [faketime WHEN] PROGRAM ARGS...
# PROGRAM is a path or a name found on the PATH; the program gets it as its
# argv[0] either way, as from a shell.
run_built() {
  local faked=()
  if [ "$1" = faketime ]; then
    faked=(faketime "$2")
    shift 2
  fi
  if [ -z "${YY_TEST_EMULATOR:-}" ]; then
    "${faked[@]}" "$@"
    return
  fi
  local name=$1 path emulator
  shift
  path=$(command -v "$name") || { echo "run_built: no program $name" >&2; return 127; }
  read -r -a emulator <<<"$YY_TEST_EMULATOR"
  if [ ${#faked[@]} -gt 0 ]; then
    "${faked[@]}" env -u LD_PRELOAD -u FAKETIME_SHARED "${emulator[@]}" -E "LD_PRELOAD=$YY_TEST_EMULATED_FAKETIME" -0 "$name" "$path" "$@"
  else
    "${emulator[@]}" -0 "$name" "$path" "$@"
  fi
}

# Sourced by the Windows test scripts: Wine's 64-bit loader in `wine64`, and
# what every run under it needs, exported: the build's own prefix, no debug
# output, neither the menu builder nor the crash debugger (with the debugger
# on, a crashing program can end with status 0 and so pass).
# Usage: . wine_env.sh WINDOWS_BUILD
wine64=${YY_WINE64:-/usr/lib/wine/wine64}
export WINEPREFIX=${WINEPREFIX:-$1/wine-prefix} WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winedbg.exe=d"

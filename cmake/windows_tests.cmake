# The Windows programs end to end under Wine, against the native build.

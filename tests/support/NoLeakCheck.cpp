// Compiled into test programs that make GL contexts. Mesa unloads its driver before
// LeakSanitizer looks, so the driver's own allocations show as leaks with no stack to suppress;
// address and undefined-behaviour checks stay on. Unused outside sanitizer builds.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

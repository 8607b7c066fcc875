// ThreadSanitizer sees only instrumented code: the system's font and drawing libraries synchronise with their own
// atomics and locks, which it cannot see, so their internal accesses from the print threads look like races. Only
// those libraries are excused; a race in our own code still fails. Read by ThreadSanitizer builds alone.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "race:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libcairo.so\n"
           "race:libharfbuzz.so\n"
           "race:libpango-1.0.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libpangocairo-1.0.so\n"
           "race:libfreetype.so\n";
}

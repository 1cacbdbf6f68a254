// Linked into the executables of sanitized builds only. SDL and Mesa unload the GL driver and
// their helper libraries before the process ends, and LeakSanitizer can then neither see the
// memory those libraries still point to nor name them in a report ("<unknown module>"), so their
// own allocations would show up as anonymous leaks that no suppression can match. Keeping every
// library mapped until exit lets the leak check see them as they are.
extern "C" int dlclose(void*) { return 0; }

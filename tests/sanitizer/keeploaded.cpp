// Preloaded into the processes of the sanitizer test leg: a library, once loaded, stays
// loaded. LeakSanitizer can neither scan the globals nor name the code of a library that
// was unloaded, so what a GL driver or a Qt plug-in still held when it was closed would
// be reported as leaks of an unknown module.
extern "C" int dlclose(void*)
{
    return 0;
}

// fontconfig keeps its configuration and font cache until the process ends
// (cairo finds text fonts through it), which LeakSanitizer would report as
// leaks of every test that draws text.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

// Sanitizer settings of the instrumented programs (thermo-fuzz, thermo-script-asan, the sanitized
// copies of the unit suites in tests/sanitized): a report ends the process with its own exit
// code, so that it can never pass for one of the program's codes (0, 1, 2, 3), and comes with a
// stack. The environment's ASAN_OPTIONS and UBSAN_OPTIONS still override these.

extern "C" const char* __asan_default_options() {
  return "exitcode=86:detect_leaks=1:handle_abort=1:allocator_may_return_null=0:"
         "detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1";
}

extern "C" const char* __ubsan_default_options() {
  return "exitcode=86:print_stacktrace=1:halt_on_error=1";
}

extern "C" const char* __lsan_default_options() { return "exitcode=86"; }

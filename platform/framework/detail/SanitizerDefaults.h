// Leak-checker defaults for programs and tests that run the framework under AddressSanitizer. Private to
// the framework.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define WLAN_FRAMEWORK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WLAN_FRAMEWORK_ASAN 1
#endif
#endif

#ifdef WLAN_FRAMEWORK_ASAN
// The system font library that Qt loads keeps its configuration until the process ends and never frees
// it; that is not a leak of ours, and nothing else is suppressed.
extern "C" const char* __lsan_default_suppressions();
#endif

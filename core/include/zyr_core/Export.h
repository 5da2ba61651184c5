#pragma once

// Symbols of the core library are exported explicitly; everything else stays hidden.
#if defined(_WIN32)
#  ifdef ZYR_CORE_BUILD
#    define ZYR_CORE_API __declspec(dllexport)
#  else
#    define ZYR_CORE_API __declspec(dllimport)
#  endif
#else
#  define ZYR_CORE_API __attribute__((visibility("default")))
#endif

#pragma once

// The library's public interface is exported explicitly; the rest stays hidden.
#if defined(_WIN32)
#  ifdef ZYR_OGL_BUILD
#    define ZYR_OGL_API __declspec(dllexport)
#  else
#    define ZYR_OGL_API __declspec(dllimport)
#  endif
#else
#  define ZYR_OGL_API __attribute__((visibility("default")))
#endif

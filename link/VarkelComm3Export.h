#pragma once
// The library builds with hidden visibility; only what carries this mark is exported.
#if defined(__GNUC__)
#  define VARKELCOMM3_EXPORT __attribute__((visibility("default")))
#else
#  define VARKELCOMM3_EXPORT
#endif

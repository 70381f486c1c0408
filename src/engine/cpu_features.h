#pragma once
// The processor's vector extensions, for the kernels built twice: once for any x86-64
// and once for AVX2. Both do the same operations in the same order, so they give the
// same bits; the choice is made here, after start-up, rather than by an ifunc resolver,
// which runs before the sanitizers' runtimes are ready.

namespace engine {

inline bool HasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return avx2;
#else
  return false;
#endif
}

}  // namespace engine

#if defined(__x86_64__) && defined(__GNUC__)
#define LIMNOVA_TARGET_AVX2 [[gnu::target("avx2")]]
#else
#define LIMNOVA_TARGET_AVX2
#endif

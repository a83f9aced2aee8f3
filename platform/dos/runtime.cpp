// What g++ may call behind our back in freestanding code (structure copies and clears), and the
// stack that far procedures called by the host run on. There is no libgcc or libc in a .COM.
#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

extern "C" {

alignas(4) uint8_t brim_far_stack[BRIM_FAR_STACK_SIZE];

void* memcpy(void* dest, const void* src, size_t n) {
    void* d = dest;
    asm volatile("rep movsb" : "+D"(d), "+S"(src), "+c"(n) : : "memory");
    return dest;
}

void* memmove(void* dest, const void* src, size_t n) {
    if (dest <= src) return memcpy(dest, src, n);
    // Backwards, from the last byte, so an overlapping source is read before it is overwritten.
    void* d = static_cast<uint8_t*>(dest) + n - 1;
    const void* s = static_cast<const uint8_t*>(src) + n - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(n) : : "memory", "cc");
    return dest;
}

void* memset(void* dest, int value, size_t n) {
    void* d = dest;
    asm volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(value) : "memory");
    return dest;
}

int memcmp(const void* a, const void* b, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(a);
    const uint8_t* q = static_cast<const uint8_t*>(b);
    for (; n != 0; --n, ++p, ++q)
        if (*p != *q) return *p - *q;
    return 0;
}

}  // extern "C"

# The real machine: real-mode code for a 386 or later, one .COM file per program.
#
# g++ -m16 emits 32-bit code with operand-size prefixes that runs in real mode. Freestanding, with
# nothing from libgcc or libc: there is no 32-bit libgcc here, so 64-bit division must not appear.
# Linked by ld with our own script and start-up, then cut to a flat binary by objcopy.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)

set(CMAKE_CXX_COMPILER g++)
set(CMAKE_LINKER ld)
set(CMAKE_OBJCOPY objcopy)

set(BRIM_MACHINE dos CACHE STRING "the machine the system is built for" FORCE)

set(CMAKE_CXX_FLAGS_INIT "-m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti -nostdlib \
-fno-pie -fno-pic -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-stack-protector \
-mpreferred-stack-boundary=2 -ffunction-sections -fdata-sections -DBRIM_MACHINE_DOS")

# Without a C library the compiler checks can only build objects.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(BRIM_DOS_LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/com.ld)
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_LINKER> -m elf_i386 -T ${BRIM_DOS_LINKER_SCRIPT} --gc-sections -nostdlib -u _start --no-warn-rwx-segments <LINK_FLAGS> <OBJECTS> -o <TARGET> --start-group <LINK_LIBRARIES> --end-group")

# A wrong asm constraint has been seen to make g++ spin after its error message.
set(CMAKE_CXX_COMPILER_LAUNCHER timeout 300)

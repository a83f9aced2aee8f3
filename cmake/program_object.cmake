# Makes one relocatable object of a program and the system libraries it links, with only its entry
# point left global, so that both programs live in one executable as each lives in its own .COM:
# their page flips, frame budgets and the like stay private to each, and the machine (brim_platform,
# not in LIBS) is the one the executable shares.
#
#   cmake -DLD=... -DNM=... -DOBJCOPY=... -DLIBS="a.a;b.a" -DENTRY=NAME -DOUT=file.o -P program_object.cmake
#
# program_main() becomes the C symbol ENTRY. The statics the inspector shows (SHOWN, those of them
# the object defines) stay global as PREFIX_NAME, where PREFIX is ENTRY without its _main: brim reads
# the program's page set, sprite list and records through them. Weak and unique symbols stay global: they are the
# inline functions and variables of the headers the programs share with the machine (the current
# machine among them), one copy for the whole executable. So an inline function of the same name
# in both programs must be the same function, as C++ asks of any one program.
#
# The object's writable data (.data, .data.rel.local, .data.rel, .bss; not the shared ones above,
# which are in sections of their own) is renamed PREFIX_data, PREFIX_data_rel_local, PREFIX_data_rel
# and PREFIX_bss, so the linker bounds each with __start_ and __stop_ symbols: a rewound run puts
# the program's statics back as they stood (tools/runner/program_statics.h).
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
foreach(var LD NM OBJCOPY LIBS ENTRY OUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "program_object.cmake: ${var} is not set")
    endif()
endforeach()

get_filename_component(folder ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
set(joined ${OUT}.joined.o)
string(REPLACE "|" ";" LIBS "${LIBS}")
execute_process(COMMAND ${LD} -r -o ${joined} --whole-archive ${LIBS} --no-whole-archive
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${NM} -P -g --defined-only ${joined} OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)

# program_main(), as the compiler names it.
set(main_symbol _Z12program_mainv)
string(REGEX REPLACE "_main$" "_" prefix "${ENTRY}")
string(REPLACE "|" ";" SHOWN "${SHOWN}")
set(renames "")
set(private "")
set(has_main FALSE)
string(REPLACE "\n" ";" lines "${table}")
foreach(line ${lines})
    if(line MATCHES "^([^ ]+) ([A-Za-z]) ")
        set(name ${CMAKE_MATCH_1})
        set(kind ${CMAKE_MATCH_2})
        if(name STREQUAL main_symbol)
            set(has_main TRUE)
        elseif(name IN_LIST SHOWN)
            list(APPEND renames --redefine-sym ${name}=${prefix}${name})
        elseif(kind MATCHES "^[BDGRST]$")
            string(APPEND private "${name}\n")
        endif()
    endif()
endforeach()
if(NOT has_main)
    message(FATAL_ERROR "program_object.cmake: ${LIBS} define no program_main()")
endif()
file(WRITE ${OUT}.private "${private}")
string(REGEX REPLACE "_$" "" section_prefix "${prefix}")
set(sections "")
foreach(pair ".data=data" ".data.rel.local=data_rel_local" ".data.rel=data_rel" ".bss=bss")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    list(APPEND sections --rename-section ${from}=${section_prefix}_${to})
endforeach()
execute_process(COMMAND ${OBJCOPY} --localize-symbols=${OUT}.private --redefine-sym ${main_symbol}=${ENTRY}
                        ${renames} ${sections} ${joined} ${OUT}
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${joined})

# Runs one fuzz target for SECONDS on a fresh copy of its seeds, so that the
# corpus it grows stays out of the source tree.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -max_len=60000 -timeout=10
            -print_final_stats=1 ${WORK} ${SEEDS}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} found a fault (exit ${result})")
endif()

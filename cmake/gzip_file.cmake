# Compresses INPUT into OUTPUT with gzip at its best, without the name and
# time stamp, as Debian wants its manual pages and change logs. Run with
# cmake -P, GZIP naming the program.
execute_process(COMMAND "${GZIP}" -9 -n -c "${INPUT}"
                OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "gzip failed on ${INPUT}: ${result}")
endif()

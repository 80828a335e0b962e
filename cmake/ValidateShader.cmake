# Runs the GLSL validator on one shader variant and keeps the reflection it
# prints (uniform offsets, block sizes), which the tests compare with the
# engine's constant-buffer structs.
#
#   cmake -DVALIDATOR=... -DSTAGE=vert|frag -DSOURCE=... -DDEFINES=A=1;B=2
#         -DREFLECTION=<output file> -P ValidateShader.cmake
set(arguments -l -q -S ${STAGE})
foreach(definition IN LISTS DEFINES)
  list(APPEND arguments "-D${definition}")
endforeach()
execute_process(COMMAND "${VALIDATOR}" ${arguments} "${SOURCE}"
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "GLSL validation of ${SOURCE} failed:\n${output}${errors}")
endif()
file(WRITE "${REFLECTION}" "${output}")

# Built-in shaders: GLSL of ours, checked by the GLSL validator and packed
# into the engine's shader container (tools/shader_pack) as an embedded
# resource.
#
#   sorv_add_shader(<number> vertex|pixel <source> [DEFINES NAME=VALUE...])
#
# The definitions make one variant of a shared source; the validator checks
# that same variant (it takes definitions only when it also links, -l). Its
# reflection of each variant is kept beside the packed file as
# <number>.reflection for the tests.

find_program(SORV_GLSLANG_VALIDATOR glslangValidator REQUIRED)

function(sorv_add_shader number stage source)
  cmake_parse_arguments(ARG "" "" "DEFINES" ${ARGN})
  if(stage STREQUAL "vertex")
    set(validator_stage vert)
  elseif(stage STREQUAL "pixel")
    set(validator_stage frag)
  else()
    message(FATAL_ERROR "shader ${number}: the stage '${stage}' is neither vertex nor pixel")
  endif()
  get_filename_component(path "${source}" ABSOLUTE)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/packed")
  set(packed "${folder}/${number}.svsh")
  set(reflection "${folder}/${number}.reflection")
  add_custom_command(OUTPUT "${packed}" "${reflection}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND ${CMAKE_COMMAND} "-DVALIDATOR=${SORV_GLSLANG_VALIDATOR}" -DSTAGE=${validator_stage}
      "-DSOURCE=${path}" "-DDEFINES=${ARG_DEFINES}" "-DREFLECTION=${reflection}"
      -P "${PROJECT_SOURCE_DIR}/cmake/ValidateShader.cmake"
    COMMAND shader_pack "${path}" "${packed}" ${stage} ${ARG_DEFINES}
    DEPENDS shader_pack "${path}" "${PROJECT_SOURCE_DIR}/cmake/ValidateShader.cmake"
    COMMENT "Shader ${number}"
    VERBATIM)
  add_custom_target(sorv_shader_${number} DEPENDS "${packed}")
  sorv_add_resource(${number} "${packed}" DEPENDS sorv_shader_${number})
endfunction()

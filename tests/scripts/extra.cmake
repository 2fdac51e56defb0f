# The scripts under test are the source tree's own.
target_compile_definitions(scripts_options_test PRIVATE SARN_SCRIPTS_DIR="${SARN_ROOT}/scripts")

# Turns the schema scripts into a C++ source, so the program carries them and
# needs no loose files. Run as: cmake -DSOURCE_DIR=.. -DOUTPUT=.. -DFILES=a,b
# -DFUNCTION=name -DHEADER=schema/x.h -P embed_sql.cmake; the function, declared
# in the header, returns the scripts.
# The texts are written as byte arrays: no escaping, no limit on length.
string(REPLACE "," ";" files "${FILES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
  file(READ "${SOURCE_DIR}/${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
         "\\1\n" bytes "${bytes}")
  get_filename_component(name "${file}" NAME)
  string(APPEND arrays "const unsigned char kScript${index}[] = {\n${bytes}0x00};\n\n")
  string(APPEND entries "        {\"${name}\", std::string(reinterpret_cast<const char*>(kScript${index}), sizeof(kScript${index}) - 1)},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from the schema scripts by embed_sql.cmake; do not edit.
#include \"${HEADER}\"

namespace mvschema {
namespace {

${arrays}}  // namespace

const std::vector<SchemaScript>& ${FUNCTION}() {
    static const std::vector<SchemaScript> scripts = {
${entries}    };
    return scripts;
}

}  // namespace mvschema
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

# cmake -DINPUT=Tesselo.res -DOUTPUT=TesseloRes.cpp -P EmbedRes.cmake
# Writes the compiled resources as a byte array that registers itself with the
# framework's resource loader while the program starts.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
if(hex_length EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# One line per 16 bytes keeps the file readable and the compiler's lines short.
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT} by res/EmbedRes.cmake; not to be edited.
#include \"framework/ResourceFile.h\"

#include <cstdint>

namespace {

// .res entries are aligned to four bytes from the start of the file.
alignas(4) const std::uint8_t kResources[] = {
    ${bytes}
};

const struct Registration {
    Registration() { AfxSetResourceData(kResources); }
} kRegistration;

} // namespace
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")

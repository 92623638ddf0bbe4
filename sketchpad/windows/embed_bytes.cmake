# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=symbol -P embed_bytes.cmake
# Writes a C++ file that holds INPUT's bytes as quillpad::NAME and NAME##Size.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
  "// Made by the build from ${INPUT}: do not edit.\n"
  "#include <cstddef>\n\n"
  "namespace quillpad {\n"
  "extern const unsigned char ${NAME}[] = {\n${bytes}\n};\n"
  "extern const std::size_t ${NAME}Size = sizeof(${NAME});\n"
  "}  // namespace quillpad\n")

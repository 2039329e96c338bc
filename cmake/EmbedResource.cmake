# cmake -DINPUT=<file> -DOUTPUT=<source> -DSYMBOL=<name> -P EmbedResource.cmake
# Writes a C++ source defining the file's bytes as `SYMBOL` (followed by one
# zero byte that is not counted, so text resources end like C strings and an
# empty file still has storage) and their count as `SYMBOL_size`.
file(READ ${INPUT} content HEX)
string(LENGTH "${content}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
# Sixteen bytes to a line keeps the generated file readable.
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
"// Generated from ${INPUT}; do not edit.
extern const unsigned char ${SYMBOL}[];
extern const unsigned int ${SYMBOL}_size;
const unsigned char ${SYMBOL}[] = {
${bytes}0x00};
const unsigned int ${SYMBOL}_size = ${size};
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})

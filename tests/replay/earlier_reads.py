"""Rewrites a recording to the form the recorder wrote before the checked
read: every block reads its records straight from pBinaryInputStream (a
record block its size field into nSize and then nSize bytes; the shader
source block each string into a new char array, deleted after the call).
Such recordings are stored files; the harness must replay them still.

    earlier_reads.py <recording.cpp> <earlier.cpp>

Every other line is kept as it is. Fails when a checked read is left.
"""

import re
import sys

RECORD_READ = re.compile(r"^    std::vector<char> data = OpenGLRekorderReadRecord\(\d+\);$")
SHADER_DATA = re.compile(r"^    char \*data\[(\d+)\];$")
SHADER_SIZES = re.compile(r"^    unsigned int const sizes\[\d+\] = \{[^}]*\};$")
SHADER_RECORDS = re.compile(r"^    std::vector<char> records\[\d+\];$")
SHADER_READ = "        records[n] = OpenGLRekorderReadRecord(sizes[n]);"
SHADER_LENGTH = re.compile(r"^        if \((0x[0-9A-F]{16})\) lengths_data\[n\] = sizes\[n\];$")
SHADER_POINTER = "        data[n] = &records[n][0];"


def record_block(block_rest):
    # The 2x2 matrix uniforms alone wrote their size without an initialiser.
    matrix = any(re.match(r"^    glUniformMatrix2fv(ARB)?\(", line) for line in block_rest)
    return [
        "    unsigned int nSize;" if matrix else "    unsigned int nSize= 0;",
        "    pBinaryInputStream->read((char *)&nSize, sizeof(nSize));",
        "    std::vector<char> data(nSize);",
        "    pBinaryInputStream->read(&data[0], nSize);",
    ]


def rewrite(lines):
    out = []
    count = None  # the string count inside a shader source block
    for i, line in enumerate(lines):
        if RECORD_READ.match(line):
            end = lines.index("}", i)
            out += record_block(lines[i + 1:end])
            continue
        data = SHADER_DATA.match(line)
        if data:
            count = data.group(1)
        if count is None:
            out.append(line)
            continue
        if SHADER_SIZES.match(line) or SHADER_RECORDS.match(line) or line == SHADER_POINTER:
            continue
        length = SHADER_LENGTH.match(line)
        if line == SHADER_READ:
            out += ["        GLint nSize = 0;", "        pBinaryInputStream->read((char *)&nSize, sizeof(nSize));"]
        elif length:
            out += ["        if (%s) lengths_data[n] = nSize;" % length.group(1),
                    "        data[n] = new char[nSize];",
                    "        pBinaryInputStream->read(data[n], nSize);"]
        elif line == "}":
            out += ["    for (GLsizei n = 0; n < %s; n++)" % count, "    {", "        delete[] data[n];", "    }", line]
            count = None
        else:
            out.append(line.replace("(const GLchar **)data, lengths_data.data());",
                                    "(const GLchar **)data, &lengths_data[0]);"))
    return out


def main(source, target):
    with open(source) as f:
        lines = f.read().split("\n")
    out = "\n".join(rewrite(lines))
    if "OpenGLRekorderReadRecord" in out:
        sys.exit("earlier_reads: a checked read is left in " + target)
    with open(target, "w") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))

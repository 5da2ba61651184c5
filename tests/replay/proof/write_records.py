"""Writes the binary records that proof.cpp reads, in the recorder's format:
each record a 4-byte little-endian size and that many bytes, back to back.

    write_records.py <output.bin>
"""

import os
import struct
import sys

SHADER = b"uniform vec4 colour;\nvoid main() { gl_FragColor = colour; }\n\0"
UNIFORM = b"colour\0"
COLOUR = struct.pack("<4f", 0.2, 0.8, 0.4, 1.0)
IDENTITY = struct.pack("<16f", *[1.0 if i % 5 == 0 else 0.0 for i in range(16)])

# The offsets proof.cpp seeks to: 0, 65, 76, 96; the sizes it reads there: 61,
# 7, 16, 64.
RECORDS = [SHADER, UNIFORM, COLOUR, IDENTITY]


def main(path):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    data = b"".join(struct.pack("<I", len(record)) + record for record in RECORDS)
    with open(path, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main(sys.argv[1])

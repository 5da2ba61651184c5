"""Writes the binary records that a hand-written recording of proof/ reads,
in the recorder's format: each record a 4-byte little-endian size and that
many bytes, back to back.

    write_records.py <output.bin> [proof | huge]

proof (the default): the records proof.cpp reads.
huge: what a cut file leaves of the one record huge_record.cpp reads, a
    texture image of 4294967295 bytes (its unpack state skips 65535 rows of
    65536 bytes and 65534 pixels): the size field and 16 bytes of the data.
"""

import os
import struct
import sys

SHADER = b"uniform vec4 colour;\nvoid main() { gl_FragColor = colour; }\n\0"
UNIFORM = b"colour\0"
COLOUR = struct.pack("<4f", 0.2, 0.8, 0.4, 1.0)
IDENTITY = struct.pack("<16f", *[1.0 if i % 5 == 0 else 0.0 for i in range(16)])


def whole(records):
    return b"".join(struct.pack("<I", len(record)) + record for record in records)


# proof: the offsets proof.cpp seeks to: 0, 65, 76, 96; the sizes it reads
# there: 61, 7, 16, 64.
FILES = {
    "proof": whole([SHADER, UNIFORM, COLOUR, IDENTITY]),
    "huge": struct.pack("<I", 0xFFFFFFFF) + bytes(16),
}


def main(path, which="proof"):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as out:
        out.write(FILES[which])


if __name__ == "__main__":
    main(*sys.argv[1:3])

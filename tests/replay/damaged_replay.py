"""Damages a recording's binary records and replays the recording over them:
the replay must stop as replay_stops.py checks: with its message and
status 1, and crash, read out of bounds or pass never.

    damaged_replay.py <program> <records.bin> <damaged.bin> <damage> <message>

<damage>, with records counted from 0 in the order they lie in the file
(K < 0 counts back from the last):
    empty       no bytes at all
    cut:K:B     the file ends B bytes into record K (B < 0: -B bytes before
                the record's end)
    size:K:V    record K's size field holds V; +D or -D: its size plus or
                minus D
    append:K    a copy of record K after the last record

<message> is the text the replay must print, with {offset} and {size} for
record K's offset and data size, {field} for its damaged size field, {end}
for the damaged file's length, {read} for the original's and {extra} for
the bytes added.
"""

import struct
import sys

from replay_stops import expect_stop


def records_of(data):
    """(offset, size) of every record, walking the size fields."""
    out = []
    at = 0
    while at < len(data):
        (size,) = struct.unpack_from("<I", data, at)
        if at + 4 + size > len(data):
            sys.exit("damaged_replay: the recording's own records are not whole")
        out.append((at, size))
        at += 4 + size
    return out


def damage(data, how):
    records = records_of(data)
    kind, _, rest = how.partition(":")
    if kind == "empty":
        return b"", {"offset": 0, "size": records[0][1] if records else 0, "field": ""}
    index, _, value = rest.partition(":")
    offset, size = records[int(index)]
    values = {"offset": offset, "size": size, "field": ""}
    if kind == "cut":
        keep = int(value)
        end = offset + keep if keep >= 0 else offset + 4 + size + keep
        return data[:end], values
    if kind == "size":
        field = size + int(value) if value[0] in "+-" else int(value)
        values["field"] = field
        return data[:offset] + struct.pack("<I", field) + data[offset + 4:], values
    if kind == "append":
        return data + data[offset:offset + 4 + size], values
    sys.exit("damaged_replay: no damage " + how)


def main(program, source, target, how, message):
    with open(source, "rb") as f:
        data = f.read()
    damaged, values = damage(data, how)
    with open(target, "wb") as f:
        f.write(damaged)
    values.update(end=len(damaged), read=len(data), extra=len(damaged) - len(data))
    expected = message.format(**values)
    return expect_stop([program, target], expected, "damaged_replay (%s)" % how)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))

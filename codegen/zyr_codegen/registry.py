"""Reads command signatures from the Khronos registry (gl.xml)."""

import xml.etree.ElementTree as ET

from .decl import parse_decl

DEFAULT_PATH = "/usr/share/khronos-api/gl.xml"


def _text(elem, skip=()):
    parts = [elem.text or ""]
    for child in elem:
        if child.tag not in skip:
            parts.append(_text(child))
        parts.append(child.tail or "")
    return "".join(parts)


def read_commands(path=DEFAULT_PATH):
    """Map of command name to (result Type, [(param Type, name), ...])."""
    root = ET.parse(path).getroot()
    commands = {}
    for cmd in root.find("commands").findall("command"):
        proto = cmd.find("proto")
        name = proto.find("name").text
        result, _ = parse_decl(_text(proto, skip=("name",)), named=False)
        params = [parse_decl(_text(p)) for p in cmd.findall("param")]
        commands[name] = (result, params)
    return commands

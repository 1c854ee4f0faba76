"""The bounds of one event as message/bounds.h states them, so that the
figures written into bench/results.md name what the product applies."""

import os
import re

_HEADER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(
    __file__))), "message", "bounds.h")
_CONSTANT = re.compile(r"inline constexpr [\w: ]+?(k\w+) =\s*([^;]+);")


def read(path=_HEADER):
    """{name: value} of the header's integer constants, in order; each may
    use the ones above it."""
    with open(path) as f:
        text = f.read()
    values = {}
    for name, expression in _CONSTANT.findall(text):
        python = re.sub(r"\w+\{(\d+)\}", r"\1", expression)
        python = re.sub(r"\bk\w+\b", lambda m: str(values[m.group(0)]), python)
        python = python.replace("/", "//")
        if not re.fullmatch(r"[\d\s<>*/+\-()]+", python):
            raise ValueError(f"{path}: cannot read {name} = {expression}")
        values[name] = eval(python)  # Digits and operators only.
    return values


def power_of_two(value):
    """2^20 for 1048576; the number itself when it is no power of two."""
    if value > 0 and value & (value - 1) == 0:
        return f"2^{value.bit_length() - 1}"
    return f"{value:,}"

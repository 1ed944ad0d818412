#!/usr/bin/env python3
"""Writes the printing cases: NAME.txt is the file queued, NAME.prn what the printer must
receive. Each expected output is spelled out by hand from the printing rules (tabs to the next
multiple of 8 counted from the last carriage return or line feed, a form feed after a formatted job unless
it already ends with one), not computed by a second tab expander. Run it from this folder."""

FF = b"\f"


def write(name, text, printed):
    open(name + ".txt", "wb").write(text)
    open(name + ".prn", "wb").write(printed)


# A tab after 0 to 9 characters: 8, 7, ... 1, then 8 and 7 spaces again.
text = b"".join(b"x" * c + b"\t|\r\n" for c in range(10))
printed = b"".join(b"x" * c + b" " * (8 - c % 8) + b"|\r\n" for c in range(10))
write("tabs_every_column", text, printed + FF)

# A carriage return alone resets the column.
write("cr_alone", b"ab\tc\rd\te\r", b"ab      c\rd       e\r" + FF)

# So does a line feed alone: "d" stands at column 0 again and its tab goes to 8.
write("lf_alone", b"ab\tc\nd\te\n", b"ab      c\nd       e\n" + FF)

write("crlf", b"a\tb\r\n\tc\r\n\t\tend\r\n",
      b"a       b\r\n        c\r\n                end\r\n" + FF)

# Three tabs at bytes 2046, 2047 and 2048: the block ends inside the run. Column 2046 is 6
# modulo 8, so the first tab gives 2 spaces and the others 8 each.
write("block_boundary_in_tabs", b"a" * 2046 + b"\t\t\tz\r\n",
      b"a" * 2046 + b" " * 18 + b"z\r\n" + FF)

# Exactly one block, and one byte more.
write("exactly_2048", b"b" * 2046 + b"\r\n", b"b" * 2046 + b"\r\n" + FF)
write("block_and_one", b"c" * 2047 + b"\r\n", b"c" * 2047 + b"\r\n" + FF)

write("empty", b"", FF)

# Ends in a form feed: no second one.
write("ends_with_ff", b"page\r\n\f", b"page\r\n\f")

# Bytes 128..255 count as printable, control bytes other than CR do not.
write("high_and_control", b"\xe9\x08\x07\t.\r\n", b"\xe9\x08\x07       .\r\n" + FF)

# 33001 characters of one line without a carriage return, past the 16-bit signed count: the
# tab still reaches the next stop, 7 spaces on.
write("long_line", b"L" * 33001 + b"\tend\n", b"L" * 33001 + b" " * 7 + b"end\n" + FF)

# Two copies back to back, one form feed after the second.
write("copies_2", b"a\tb\r\n", b"a       b\r\n" * 2 + FF)

# Unformatted: every byte as it is, tabs included, and no form feed.
write("raw", b"a\tb\r\n\tc\n", b"a\tb\r\n\tc\n")

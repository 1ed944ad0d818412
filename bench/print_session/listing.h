#pragma once
// The text the print benchmarks print: a program listing of CRLF lines, indented with tabs and
// with tabs between its columns, `bytes` long and ending with a whole line.
#include <cstddef>
#include <iterator>
#include <string>

namespace bench_print {

inline std::string listing(std::size_t bytes) {
    static const char* const lines[] = {"int\tspool_print_step(void)\r\n",
                                        "{\r\n",
                                        "\tif (bytes_left == 0) {\r\n",
                                        "\t\tif (at_end)\treturn 0;\t/* finished */\r\n",
                                        "\t\tfill_buffer();\r\n",
                                        "\t}\r\n",
                                        "\tfor (i = 0; i < 8; i++)\t/* eight a step */\r\n",
                                        "\t\tif (!put_char(*next))\treturn 1;\r\n",
                                        "}\r\n",
                                        "\r\n"};
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i) text += lines[i % std::size(lines)];
    text.resize(bytes - 2);
    return text + "\r\n";
}

}  // namespace bench_print

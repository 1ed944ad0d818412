#pragma once
// A PDF of printed pages, drawn with cairo: each character at its exact column and line in
// DejaVu Sans Mono (bold and oblique faces for bold and italic, narrowed for condensed,
// widened for double width), underlines as rules below the characters, text that a reader
// can select and search. Pages are drawn one at a time as they come, so a document of any
// length needs one page of memory here. The bytes go out through a write function, which
// reports its own failures (a full disk); after one the document is dead and finish says so.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/pages/page_layout.h"

namespace host::pdf {

class PdfDocument {
  public:
    // Writes all of the bytes, or returns false (the caller keeps why).
    using Write = std::function<bool(const uint8_t* data, std::size_t size)>;

    struct Started;
    static Started start(pages::Paper paper, Write write);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void draw(const pages::Page& page);
    // The trailer: the document is complete when this returns "" (a document without pages
    // gets one blank page, so that it is still a valid PDF).
    std::string finish();
    // Whether a write has failed (nothing more goes out).
    bool failed() const;

  private:
    struct State;
    explicit PdfDocument(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

struct PdfDocument::Started {
    std::unique_ptr<PdfDocument> document;  // null when cairo is missing or refused
    std::string error;
};

}  // namespace host::pdf

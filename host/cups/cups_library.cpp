// libcups, opened at its first use: a program with the cups: sink starts without libcups and
// the thirty libraries it brings (encryption, Kerberos, service discovery), and only a cups:
// sink or the list of printers opens it. Each libcups function the printer code calls is
// defined here and forwards to libcups's own (a call not listed here fails to link); where libcups
// cannot be opened, the connection fails with the reason and nothing else is reached.
#include <cups/cups.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "host/late_library.h"

namespace {

// Gives the printer code its libcups functions as local definitions that share one handle,
// obtained through library(). A one-line forwarder states a function's signature, its arguments
// and the value to answer when libcups cannot be opened, and missing() supplies the text for the
// error-string functions among them. Those fallback values are failures or harmless defaults, so
// callers take their ordinary error paths without asking whether the library is there.
// httpAssembleURIf alone has a handwritten body, and it ends in the httpAssembleURI forwarder.
const host::LateLibrary& library() {
    // A function-local static is constructed on the first call, under the language's thread-safe
    // initialization, and later calls reuse it. At namespace scope it would be constructed during
    // program start instead. The name carries the ABI number 2, which is the name the runtime
    // package installs.
    static const host::LateLibrary cups("libcups.so.2");
    return cups;
}

const std::string& missing() {
    // Static because cupsLastErrorString and ippErrorString hand out its c_str(): the pointer must
    // outlive the call, and a plain local would leave it dangling.
    static const std::string why = "libcups cannot be loaded: " + library().why();
    return why;
}

}  // namespace

// Arguments are the return type, the name, the parenthesized parameter list, the parenthesized
// call arguments and the fallback. The parentheses keep the commas inside each list from splitting
// it. Functions returning nothing pass void(), an expression of type void.
#define ZOL_CUPS_FORWARD(...) ZOL_LATE_FORWARD(library(), __VA_ARGS__)

// A null connection makes connect() in cups_service.cpp return before any request is built.
// server_name() runs before that, so cupsServer falls back to "" and not to null, from which a
// std::string must not be built. Likewise cupsLastError falls back to an internal error, 0x0500,
// which is above the last successful status, 0x0007, so ok() rejects it.
ZOL_CUPS_FORWARD(http_t*, httpConnect2,
                 (const char* host, int port, http_addrlist_t* addrlist, int family,
                  http_encryption_t encryption, int blocking, int msec, int* cancel),
                 (host, port, addrlist, family, encryption, blocking, msec, cancel), nullptr)
ZOL_CUPS_FORWARD(void, httpClose, (http_t * http), (http), void())
ZOL_CUPS_FORWARD(void, httpSetTimeout,
                 (http_t * http, double timeout, http_timeout_cb_t cb, void* user_data),
                 (http, timeout, cb, user_data), void())
ZOL_CUPS_FORWARD(http_uri_status_t, httpAssembleURI,
                 (http_uri_coding_t encoding, char* uri, int urilen, const char* scheme,
                  const char* username, const char* host, int port, const char* resource),
                 (encoding, uri, urilen, scheme, username, host, port, resource),
                 HTTP_URI_STATUS_BAD_ARGUMENTS)
ZOL_CUPS_FORWARD(const char*, cupsServer, (void), (), "")
ZOL_CUPS_FORWARD(void, cupsSetServer, (const char* server), (server), void())
ZOL_CUPS_FORWARD(const char*, cupsUser, (void), (), "")
ZOL_CUPS_FORWARD(ipp_status_t, cupsLastError, (void), (), IPP_STATUS_ERROR_INTERNAL)
ZOL_CUPS_FORWARD(const char*, cupsLastErrorString, (void), (), missing().c_str())
ZOL_CUPS_FORWARD(ipp_t*, cupsDoRequest, (http_t * http, ipp_t* request, const char* resource),
                 (http, request, resource), nullptr)
ZOL_CUPS_FORWARD(ipp_status_t, cupsCancelJob2,
                 (http_t * http, const char* name, int job_id, int purge),
                 (http, name, job_id, purge), IPP_STATUS_ERROR_INTERNAL)
ZOL_CUPS_FORWARD(http_status_t, cupsWriteRequestData,
                 (http_t * http, const char* buffer, size_t length), (http, buffer, length),
                 HTTP_STATUS_ERROR)
ZOL_CUPS_FORWARD(http_status_t, cupsSendRequest,
                 (http_t * http, ipp_t* request, const char* resource, size_t length),
                 (http, request, resource, length), HTTP_STATUS_ERROR)
ZOL_CUPS_FORWARD(ipp_t*, cupsGetResponse, (http_t * http, const char* resource), (http, resource),
                 nullptr)
ZOL_CUPS_FORWARD(ipp_status_t, ippGetStatusCode, (ipp_t * ipp), (ipp), IPP_STATUS_ERROR_INTERNAL)
ZOL_CUPS_FORWARD(ipp_attribute_t*, ippAddInteger,
                 (ipp_t * ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name, int value),
                 (ipp, group, value_tag, name, value), nullptr)
ZOL_CUPS_FORWARD(ipp_attribute_t*, ippAddBoolean,
                 (ipp_t * ipp, ipp_tag_t group, const char* name, char value),
                 (ipp, group, name, value), nullptr)
ZOL_CUPS_FORWARD(ipp_t*, ippNewRequest, (ipp_op_t op), (op), nullptr)
ZOL_CUPS_FORWARD(void, ippDelete, (ipp_t * ipp), (ipp), void())
ZOL_CUPS_FORWARD(ipp_attribute_t*, ippAddString,
                 (ipp_t * ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name,
                  const char* language, const char* value),
                 (ipp, group, value_tag, name, language, value), nullptr)
ZOL_CUPS_FORWARD(ipp_attribute_t*, ippAddStrings,
                 (ipp_t * ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name,
                  int num_values, const char* language, const char* const* values),
                 (ipp, group, value_tag, name, num_values, language, values), nullptr)
ZOL_CUPS_FORWARD(ipp_attribute_t*, ippFindAttribute,
                 (ipp_t * ipp, const char* name, ipp_tag_t value_tag), (ipp, name, value_tag),
                 nullptr)
ZOL_CUPS_FORWARD(ipp_attribute_t*, ippFirstAttribute, (ipp_t * ipp), (ipp), nullptr)
ZOL_CUPS_FORWARD(ipp_attribute_t*, ippNextAttribute, (ipp_t * ipp), (ipp), nullptr)
ZOL_CUPS_FORWARD(int, ippGetBoolean, (ipp_attribute_t * attr, int element), (attr, element), 0)
ZOL_CUPS_FORWARD(int, ippGetCount, (ipp_attribute_t * attr), (attr), 0)
ZOL_CUPS_FORWARD(ipp_tag_t, ippGetGroupTag, (ipp_attribute_t * attr), (attr), IPP_TAG_ZERO)
ZOL_CUPS_FORWARD(int, ippGetInteger, (ipp_attribute_t * attr, int element), (attr, element), 0)
ZOL_CUPS_FORWARD(const char*, ippGetName, (ipp_attribute_t * attr), (attr), nullptr)
ZOL_CUPS_FORWARD(const char*, ippGetString,
                 (ipp_attribute_t * attr, int element, const char** language),
                 (attr, element, language), nullptr)
ZOL_CUPS_FORWARD(const char*, ippErrorString, (ipp_status_t error), (error), missing().c_str())
ZOL_CUPS_FORWARD(int, ippPort, (void), (), IPP_PORT)

// The one variadic call: the resource is formatted here and handed to httpAssembleURI.
extern "C" http_uri_status_t httpAssembleURIf(http_uri_coding_t encoding, char* uri, int urilen,
                                              const char* scheme, const char* username,
                                              const char* host, int port, const char* resourcef,
                                              ...) {
    char resource[1024];
    va_list args;
    va_start(args, resourcef);
    // The return value is the length the whole text needs, without the terminator, even when the
    // buffer is too small. With "/printers/%s" and a queue named "office" it is 10 + 6 = 16.
    const int length = std::vsnprintf(resource, sizeof resource, resourcef, args);
    va_end(args);
    // Negative means a formatting error, and 1024 or more means the text was cut. A queue name of
    // 1013 characters gives 1023 and just fits with its terminator; one more is refused, since a
    // shortened path could name another queue.
    if (length < 0 || length >= static_cast<int>(sizeof resource))
        return HTTP_URI_STATUS_BAD_RESOURCE;
    // The finished text goes in as plain data, so a percent sign in a queue name is not read as a
    // format again.
    return httpAssembleURI(encoding, uri, urilen, scheme, username, host, port, resource);
}

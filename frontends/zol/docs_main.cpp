// zol-docs: writes zol's manual page (`zol-docs man FILE`) and its bash completion
// (`zol-docs completion FILE`) from the option table, as a build step, so that neither can
// drift from --help.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "frontends/session/exit_codes.h"
#include "frontends/session/option_words.h"

namespace {

using session::OPTION_WORDS;
using session::OptionWord;

// Text for roff: backslashes and hyphens escaped, no line starting with a control character.
std::string roff(std::string_view text) {
    // Works on one piece of running text: list-printers becomes list\-printers, and a backslash
    // becomes \e. Text that already holds roff markup must not come through here, or its escapes
    // would be printed as text.
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // The \& is a mark of no width: it prints nothing, but a dot or quote after it is no longer
    // first on the line and so is not read as a request. Only the start of the text is looked at,
    // so a caller passes text without line breaks.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// One option as a tagged paragraph: the word bold, its value's form in italics.
std::string option_entry(const OptionWord& w) {
    // .TP takes the next line as the tag and what follows as the indented body, so the word and
    // its value must stay on one line. The quotes make the value's form a single argument of .B
    // even when it has blanks, and \fI and \fR switch the font inside it.
    std::string out = ".TP\n.B \\-\\-" + roff(w.name);
    if (!w.value.empty()) out += " \"\\fI" + roff(w.value) + "\\fR\"";
    // The full stop is added here, so the table's help texts go without one.
    return out + "\n" + roff(session::help_of(w)) + ".\n";
}

// Paragraphs come in the table's order. A word with several places appears in the list of each of
// them, so one shared by zol and zol print is described twice.
std::string entries(uint16_t place) {
    std::string out;
    for (const OptionWord& w : OPTION_WORDS)
        if (w.places & place) out += option_entry(w);
    return out;
}

// The names of the words of `place`, ", " between them, bold; only those with all of `with`
// and none of `without`.
std::string names(uint16_t place, uint16_t without = 0, uint16_t with = 0) {
    std::string out;
    for (const OptionWord& w : OPTION_WORDS) {
        // One shared bit with `place` is enough, and so is one with `without` to drop the word,
        // but `with` needs all its bits. The default 0 for either of these two filters nothing.
        if (!(w.places & place) || (w.places & without) || (w.places & with) != with) continue;
        if (!out.empty()) out += ", ";
        out += "\\fB" + roff(w.name) + "\\fR";
    }
    return out;
}

// Builds the page section by section as roff source. The option entries, the lists of names and
// the exit codes come from the shared headers and follow them by themselves; the prose around them
// is fixed text, to be changed by hand when the behaviour it tells of changes.
std::string manual() {
    std::string m;
    // ZOL_VERSION has to be a macro for a string literal, as it is joined to its neighbours at
    // compile time. The date field is left empty, so the page does not differ from one build day
    // to the next.
    m += ".TH ZOL 1 \"\" \"zol " ZOL_VERSION "\" \"User Commands\"\n";
    m += ".SH NAME\nzol \\- the ZOL desktop with its desk accessory: Calculator, Clock, Print "
         "Spooler\n";
    m += ".SH SYNOPSIS\n"
         ".B zol\n[\\fIOPTIONS\\fR]\n.br\n"
         ".B zol \\-\\-headless \\-\\-script\n\\fIFILE\\fR [\\fIOPTIONS\\fR]\n.br\n"
         ".B zol print\n\\fIFILE\\fR [\\fIPRINT OPTIONS\\fR]\n";
    m += ".SH DESCRIPTION\n"
         "zol runs the ZOL desktop with its desk accessory in a window of the host, on real "
         "time. With \\fB\\-\\-headless\\fR it plays a script on virtual time instead and writes "
         "a transcript to standard output; \\fB\\-\\-record\\fR writes a window session down as "
         "such a script and \\fB\\-\\-play\\fR plays one in the window. Drive C: is a folder of "
         "the host, and the three printer ports LPT1 to LPT3 print into files, commands or the "
         "host's print service (see \\fBSINKS\\fR).\n"
         ".PP\n\\fBzol print\\fR hands a file to the spooler of the desktop running for this "
         "user.\n";
    m += ".SH OPTIONS\n" + entries(session::COMMAND_LINE);
    // A request such as .PP counts only at the start of a line; this one relies on the newline
    // that ends every option entry.
    m += ".PP\nDATA is \\fI$XDG_DATA_HOME/zol\\fR, or \\fI~/.local/share/zol\\fR without "
         "XDG_DATA_HOME. CONFIG is the config file (see \\fBFILES\\fR).\n";
    // The \e in the path is roff's printed backslash: C:\eDIR\eFILE.TXT reads as C:\DIR\FILE.TXT
    // on the page.
    m += ".SH ZOL PRINT\n"
         ".B zol print\n\\fIFILE\\fR [\\fIPRINT OPTIONS\\fR]\n.PP\n"
         "\\fIFILE\\fR is a DOS path on drive C: (C:\\eDIR\\eFILE.TXT) or a host file inside "
         "the drive's folder. The answer says whether the file was queued (its line in the "
         "spooler's queue), waits for a free line, or was refused and why.\n" +
         entries(session::PRINT_COMMAND);
    // .BI sets its arguments in bold and italic by turns and joins them without a blank, so "file:
    // PATH" in the source shows as file:PATH.
    m += ".SH SINKS\n"
         "What a printer port prints into, as \\fB\\-\\-lpt1\\fR to \\fB\\-\\-lpt3\\fR take "
         "it:\n"
         ".TP\n.BI file: PATH\nappends every job to the file.\n"
         ".TP\n.BI file: FOLDER/\na file for each job in the folder.\n"
         ".TP\n.BI pipe: COMMAND\nruns the command for each job, the job's bytes on its "
         "standard input.\n"
         ".TP\n.BI cups: QUEUE\na job of the host's print service (CUPS) for each job; "
         "\\fBcups:\\fR alone is its default destination, \\fB?raw\\fR after the queue sends "
         "every job raw. \\fBzol \\-\\-list\\-printers\\fR lists the queues.\n"
         ".TP\n.BI pdf: FILE.pdf\nthe pages as PDF (\\fBpdf:\\fR\\fIFOLDER/\\fR: a file for "
         "each job; \\fB?paper=a4\\fR for A4 paper).\n"
         ".TP\n.B none\nno printer: the port is off line.\n";
    // The two lists split on TRUSTED_ONLY: the first passes it as `without`, the second as `with`.
    // A start line's word thus moves from one list to the other when its flag in the table
    // changes. The second also takes in the words of print lines.
    m += ".SH SCRIPTS\n"
         "A script's first line may be a start line, \\fBstart\\fR followed by options in the "
         "command line's words; the command line wins over it. Scripts are shared, so a start "
         "line may set only " +
         names(session::START_LINE, session::TRUSTED_ONLY) +
         ", and drive C: as a folder inside the script's own folder. What only the command "
         "line gives (" +
         names(session::START_LINE | session::PRINT_LINE, 0, session::TRUSTED_ONLY) +
         ": the printers, a drive elsewhere, a print line's "
         "\\fB\\-\\-delete\\fR) is ignored and said, unless zol runs with "
         "\\fB\\-\\-trust\\-script\\fR. A recording writes its drive relative to its own "
         "folder when it lies inside it, so that it travels with the recording.\n";
    // Between .nf and .fi the sample's line breaks are kept, where roff would otherwise fill the
    // three settings into one line. .RS and .RE indent it, and .IP goes on with the text under the
    // same tag.
    m += ".SH FILES\n"
         ".TP\n.I $XDG_CONFIG_HOME/zol/zol.conf\n"
         "The config file (else \\fI~/.config/zol/zol.conf\\fR; \\fB\\-\\-config\\fR names "
         "another, \\fB\\-\\-no\\-config\\fR reads none), read by every way zol runs. One "
         "\\fIname\\fR = \\fIvalue\\fR a line in the command line's words, values with blanks "
         "in double quotes, \\fB#\\fR starting a comment:\n"
         ".RS\n.nf\nlpt1 = \"cups:office\"\ndrive = \"C=/home/me/texts\"\nfullscreen = true\n"
         ".fi\n.RE\n.IP\nIt may hold " +
         names(session::CONFIG_FILE) +
         ". The command line wins over it, a script's start line too for what it may set. A "
         "wrong line stops zol with the file, the line and the reason (exit status 2). "
         "\\fBzol \\-\\-print\\-config\\fR writes the options in force as such a file.\n"
         ".TP\n.I $XDG_DATA_HOME/zol/drive\\-c\n"
         "Drive C: of a window run without \\fB\\-\\-drive\\fR (else under "
         "\\fI~/.local/share/zol\\fR), filled with sample text files at the first start.\n"
         ".TP\n.I $XDG_DATA_HOME/zol/lpt1.txt\n"
         "Where LPT1 prints in a window run without \\fB\\-\\-lpt1\\fR.\n"
         ".TP\n.I $XDG_RUNTIME_DIR/zol\\-print.sock\n"
         "The socket \\fBzol print\\fR reaches the desktop by (else "
         "\\fI/tmp/zol\\-UID/print.sock\\fR; \\fIzol\\-print.NAME.sock\\fR for "
         "\\fB\\-\\-instance\\fR \\fINAME\\fR).\n"
         ".TP\n.I $XDG_STATE_HOME/zol/queue\n"
         "The print jobs not yet delivered at a quit, queued again at the next start of the same "
         "drive (else under \\fI~/.local/state\\fR; \\fIqueue.NAME\\fR for "
         "\\fB\\-\\-instance\\fR \\fINAME\\fR).\n";
    // Makes the tag line of one exit code; the sentence added after it becomes the body. The
    // numbers come from the constants, so only the meanings are written out here.
    const auto status = [](int code) { return ".TP\n.B " + std::to_string(code) + "\n"; };
    m += ".SH EXIT STATUS\n" + status(session::EXIT_DONE) +
         "Done: the session ended, the script ran to its end, the file was queued.\n" +
         status(session::EXIT_FAILED) +
         "Failed: a script's command or expectation, no window could be opened, a print request "
         "refused or not answered.\n" +
         status(session::USAGE_ERROR) + "A wrong command line, config file or script.\n" +
         status(session::EXIT_NOT_DELIVERED) +
         "A headless run whose printed output was not all delivered.\n";
    m += ".SH ENVIRONMENT\n"
         ".TP\n.B CUPS_SERVER\nThe print service for \\fBcups:\\fR sinks and "
         "\\fB\\-\\-list\\-printers\\fR.\n"
         ".TP\n.B XDG_CONFIG_HOME\nWhere the config file is (default \\fI~/.config\\fR).\n"
         ".TP\n.B XDG_DATA_HOME\nWhere the data folder is (default \\fI~/.local/share\\fR).\n"
         ".TP\n.B XDG_STATE_HOME\nWhere the print jobs not yet printed at a quit are kept "
         "for the next start (default \\fI~/.local/state\\fR).\n"
         ".TP\n.B XDG_RUNTIME_DIR\nWhere the print socket is.\n"
         ".TP\n.B SDL_VIDEODRIVER\nThe window's video driver; without it, only drivers that "
         "show a window are tried.\n"
         ".TP\n.BR DISPLAY \", \" WAYLAND_DISPLAY\nThe display the window opens on.\n";
    m += ".SH EXAMPLES\n.nf\n"
         "zol \\-\\-drive C=~/texts \\-\\-lpt1 cups:office\n"
         "zol \\-\\-headless \\-\\-script tour.zol\n"
         "zol print C:\\eTABS.TXT \\-\\-copies 2\n"
         ".fi\n";
    return m;
}

// The words of `place` as bash reads them, "--" before each.
std::string word_list(uint16_t place, bool with_value) {
    std::string out;
    for (const OptionWord& w : OPTION_WORDS) {
        // Keeps the words whose having a value matches `with_value`: with true those with an empty
        // form are skipped, with false those with any form.
        if (!(w.places & place) || w.value.empty() != !with_value) continue;
        out += (out.empty() ? "--" : " --") + std::string(w.name);
    }
    return out;
}

// name=FORM pairs for the words that take a value, for the completion's case.
std::string value_forms() {
    // Goes over the whole table whatever the place, because zol and zol print share the one case
    // statement. A word w with the form DIR gives the line --w) form='DIR' ;; and so a form must
    // not hold a single quote, which would end the shell string early.
    std::string out;
    for (const OptionWord& w : OPTION_WORDS)
        if (!w.value.empty())
            out += "    --" + std::string(w.name) + ") form='" + std::string(w.value) + "' ;;\n";
    return out;
}

// Puts the generated part, four word lists and the function _zol_form, before the fixed bash code
// that uses them. The lists are split by whether a word takes a value, since after one that does
// the next word is completed by its form and not as an option.
std::string completion() {
    std::string c = "# bash completion for zol, made from its option table by zol-docs.\n";
    c += "_zol_flags='" + word_list(session::COMMAND_LINE, false) + "'\n";
    c += "_zol_valued='" + word_list(session::COMMAND_LINE, true) + "'\n";
    c += "_zol_print_flags='" + word_list(session::PRINT_COMMAND, false) + "'\n";
    c += "_zol_print_valued='" + word_list(session::PRINT_COMMAND, true) + "'\n";
    // For a word that is not in the case, form stays empty and nothing is printed.
    c += "_zol_form() {\n  local form=\n  case $1 in\n" + value_forms() +
         "  esac\n  printf '%s' \"$form\"\n}\n";
    // The form picks the case branch, and order matters: FILE|- has to come before the general
    // branch for forms with a bar, which would offer FILE and - as choices. A form no earlier
    // branch knows ends in ?*, which offers nothing, and an empty one leads to options, files or
    // the word print. The last step undoes bash's split at colons: for cups:of the reply
    // cups:office loses the prefix cups: and only office is handed back, or the line would read
    // cups:cups:office.
    c += R"BASH(
# The queues of the print service, as zol --list-printers names them.
_zol_queues() {
  local listing
  listing=$(zol --list-printers 2>/dev/null) || return
  case $listing in "no print queues on "*) return ;; esac
  printf '%s\n' "$listing" | while read -r queue _; do printf '%s\n' "$queue"; done
}

_zol() {
  local line=${COMP_LINE:0:COMP_POINT} cur prev words i in_print=
  # The word being typed, colons and all (bash splits at them).
  cur=${line##*[[:space:]]}
  read -ra words <<<"${line% "$cur"}"
  [[ $line == *[[:space:]] ]] && cur=
  prev=${words[${#words[@]}-1]}
  for ((i = 1; i < ${#words[@]}; i++)); do [[ ${words[i]} == print ]] && in_print=1; done
  local flags=$_zol_flags valued=$_zol_valued
  if [[ -n $in_print ]]; then flags=$_zol_print_flags valued=$_zol_print_valued; fi
  local form=
  [[ " $valued " == *" $prev "* ]] && form=$(_zol_form "$prev")
  local replies=()
  case $form in
    SINK)
      if [[ $cur == cups:* ]]; then
        local q
        while read -r q; do [[ -n $q ]] && replies+=("cups:$q"); done < <(_zol_queues)
      else
        replies=(file: pipe: cups: pdf: none)
      fi
      mapfile -t replies < <(compgen -W "${replies[*]}" -- "$cur")
      ;;
    FILE | FILE\|-)
      compopt -o filenames 2>/dev/null
      mapfile -t replies < <(compgen -f -- "$cur")
      ;;
    DIR)
      compopt -o filenames 2>/dev/null
      mapfile -t replies < <(compgen -d -- "$cur")
      ;;
    C=DIR)
      compopt -o filenames 2>/dev/null
      mapfile -t replies < <(compgen -d -P C= -- "${cur#C=}")
      ;;
    *\|*)
      mapfile -t replies < <(compgen -W "${form//|/ }" -- "$cur")
      ;;
    ?*) ;;
    *)
      if [[ $cur == -* ]]; then
        mapfile -t replies < <(compgen -W "$flags $valued" -- "$cur")
      elif [[ -n $in_print ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t replies < <(compgen -f -- "$cur")
      elif ((${#words[@]} == 1)); then
        mapfile -t replies < <(compgen -W print -- "$cur")
      fi
      ;;
  esac
  # Bash replaces only the part of the word after its last break character.
  if [[ $cur == *:* && $COMP_WORDBREAKS == *:* ]]; then
    local strip=${cur%"${cur##*:}"}
    for i in "${!replies[@]}"; do replies[i]=${replies[i]#"$strip"}; done
  fi
  COMPREPLY=("${replies[@]}")
}
complete -F _zol zol
)BASH";
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] and argv[2] are read only when they are there.
    if (argc != 3 ||
        (std::string_view(argv[1]) != "man" && std::string_view(argv[1]) != "completion")) {
        std::fputs("usage: zol-docs man|completion FILE\n", stderr);
        return session::USAGE_ERROR;
    }
    // Binary mode keeps the line ends as \n on every host, and a file already there is replaced.
    // If the open fails, the stream stays in its failed state, the write does nothing and the exit
    // code is 1, which a build step sees as an error.
    std::ofstream out(argv[2], std::ios::binary);
    out << (std::string_view(argv[1]) == "man" ? manual() : completion());
    return out.good() ? 0 : 1;
}

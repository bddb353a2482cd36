/*
 * Replaces CLI11's formatter with HelpFormatter, which rewrites three parts of the help: the usage
 * lines, the word shown after each option, and its description. valueWord derives that word from
 * the ':'-joined type name CLI11 reports; make_option_desc appends default, needs and excludes
 * unless the description already says them. useHelpFormat walks subcommands recursively and keeps
 * a HelpFormatter already installed, so usage forms set before parse survive.
 */
#include "cli/help_format.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <utility>

namespace cli {

namespace {

// "a|b|c" from CLI11's description of a set of choices, "{a,b,c}"; "" for
// any other description.
std::string choicesOf(const std::string& description) {
    // E.g. "{fast,slow}" gives "fast|slow".
    if (description.size() < 2 || description.front() != '{' || description.back() != '}') return "";
    std::string choices = description.substr(1, description.size() - 2);
    std::replace(choices.begin(), choices.end(), ',', '|');
    return choices;
}

// The word standing for an option's value, "" for a flag: CLI11 reports the
// type name the program gave (or its own, INT, TEXT, ...; none for a flag)
// followed by each check's description, all joined by ':'.
std::string valueWord(const CLI::Option* option) {
    const std::string full = option->get_type_name();
    const std::string type = full.substr(0, full.find(':'));
    if (type.empty()) return "";
    // E.g. "TEXT:{low,high}": type is "TEXT", the first piece after ':' is "{low,high}", so
    // "low|high" wins over the type. At the last ':' the next find is npos and substr runs to the
    // end.
    for (size_t at = full.find(':'); at != std::string::npos; at = full.find(':', at + 1)) {
        const std::string choices = choicesOf(full.substr(at + 1, full.find(':', at + 1) - at - 1));
        if (!choices.empty()) return choices;
    }
    if (type == "INT" || type == "UINT") return "N";
    if (type == "FLOAT") return "NUMBER";
    if (type != "TEXT") return type;
    // A TEXT option without choices shows its own name upper-cased, e.g. out as OUT.
    std::string word = option->get_single_name();
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return word;
}

// The names of a set of options, sorted so the text is the same every run
// (CLI11 keeps them by address).
std::string namesOf(const std::set<CLI::Option*>& options) {
    std::vector<std::string> names;
    for (const CLI::Option* option : options) names.push_back(option->get_name());
    std::sort(names.begin(), names.end());
    std::string text;
    // Names are joined by " or ", e.g. "--a or --b".
    for (const std::string& name : names) text += (text.empty() ? "" : " or ") + name;
    return text;
}

class HelpFormatter : public CLI::Formatter {
public:
    explicit HelpFormatter(std::vector<std::string> usageForms) : usageForms_(std::move(usageForms)) {}

    std::string make_usage(const CLI::App* app, std::string name) const override {
        // Without forms, CLI11's own usage line stands.
        if (usageForms_.empty()) return CLI::Formatter::make_usage(app, std::move(name));
        std::string text;
        for (const std::string& form : usageForms_)
            text += (text.empty() ? get_label("Usage") + ": " : std::string("  or:  ")) + form + "\n";
        return text;
    }

    std::string make_option_opts(const CLI::Option* option) const override {
        // Option text the program set wins; a positional shows no value word.
        if (!option->get_option_text().empty()) return " " + option->get_option_text();
        if (option->get_positional()) return "";
        const std::string word = valueWord(option);
        return word.empty() ? "" : " " + word;
    }

    std::string make_option_desc(const CLI::Option* option) const override {
        std::string text = option->get_description();
        // A plain substring test: a description that already mentions "default", or the needed or
        // excluded names, gets no note added.
        const auto says = [&](const std::string& words) { return text.find(words) != std::string::npos; };
        if (!option->get_default_str().empty() && !says("default")) text += " (default " + option->get_default_str() + ")";
        if (!option->get_needs().empty()) {
            const std::string needed = namesOf(option->get_needs());
            if (!says(needed)) text += " (with " + needed + ")";
        }
        if (!option->get_excludes().empty()) {
            const std::string excluded = namesOf(option->get_excludes());
            if (!says(excluded)) text += " (not with " + excluded + ")";
        }
        return text;
    }

private:
    std::vector<std::string> usageForms_;
};

}  // namespace

void setUsageForms(CLI::App& app, std::vector<std::string> forms) {
    app.formatter(std::make_shared<HelpFormatter>(std::move(forms)));
}

void useHelpFormat(CLI::App& app) {
    // Only a formatter that is not already a HelpFormatter is replaced, so forms from
    // setUsageForms are kept; each subcommand is judged on its own.
    if (!std::dynamic_pointer_cast<HelpFormatter>(app.get_formatter()))
        app.formatter(std::make_shared<HelpFormatter>(std::vector<std::string>{}));
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) useHelpFormat(*sub);
}

}  // namespace cli
